// Kalvoring run as Jw_cad runs it: a copy of the program in a scratch folder
// with its own "JWC_TEMP.TXT", settings and separator settings, and the whole
// file it leaves behind compared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "jww/TextNumbers.h"
#include "support/ExchangeText.h"
#include "support/TestFiles.h"
#include "vcl/Encoding.h"

namespace frametool {
namespace {

using V = std::vector<std::string>;
using jwwtest::Crlf;
using jwwtest::FrameAttributeLines;

std::string N(double X) { return jww::FloatToText(X); }

// The program's Shift-JIS text as the terminal shows it, with its line end.
std::string Line(const std::string& Sjis) {
  std::string u;
  EXPECT_TRUE(vcl::SjisToUtf8(Sjis, u));
  return u + "\n";
}

std::string CrAlone(const V& Lines) {
  std::string s;
  for (const std::string& l : Lines) s += l + "\r";
  return s;
}

// The four sides of a frame with corner (X, Y) and size W x H.
V Frame(double X, double Y, double W, double H) {
  const std::string x0 = N(X), y0 = N(Y), x1 = N(X + W), y1 = N(Y + H);
  return {x0 + " " + y0 + " " + x1 + " " + y0, x1 + " " + y0 + " " + x1 + " " + y1,
          x1 + " " + y1 + " " + x0 + " " + y1, x0 + " " + y1 + " " + x0 + " " + y0};
}

V operator+(V A, const V& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

const V FrameAttrs = V{"lg0", "ly0"} + FrameAttributeLines();

// Settings of seven lines with the given paper and base point.
std::string Settings(int Paper, int Base) {
  return Crlf({"100", "100", std::to_string(Paper), std::to_string(Base), "5", "5", "0"});
}

class KalvoringRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Exe = Dir.File("Kalvoring");
    std::filesystem::copy_file(KALVORING_EXE, Exe);
  }

  /// Runs the program with the arguments (Shift-JIS) and no terminal; it
  /// must end with the exit code Expected.
  void Run(const V& Args, int Expected = 0) {
    std::vector<std::string> native{Exe};
    for (const std::string& a : Args) {
      std::string u;
      ASSERT_TRUE(vcl::SjisToUtf8(a, u));
      native.push_back(u);
    }
    std::vector<char*> argv;
    for (std::string& a : native) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Standard error through a pipe, which no file-size limit cuts short.
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(err[1], 2);
      close(err[0]);
      close(err[1]);
      // The program meets a limit as a user's shell would set it, with the
      // signals it raises at their defaults; a program that waits is ended.
      signal(SIGXFSZ, SIG_DFL);
      if (FileSizeLimit) {
        const rlimit r{FileSizeLimit, FileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &r);
      }
      if (AddressLimit) {
        const rlimit r{AddressLimit, AddressLimit};
        setrlimit(RLIMIT_AS, &r);
      }
      if (AsOtherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
      alarm(60);
      execv(Exe.c_str(), argv.data());
      _exit(127);
    }
    close(err[1]);
    Stderr.clear();
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) != 0;) {
      if (n > 0) Stderr.append(buffer, static_cast<size_t>(n));
      else if (errno != EINTR) break;
    }
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Expected) << Args.size();
  }

  void Put(const char* Name, const std::string& Content) {
    ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File(Name), Content));
  }
  std::string Get(const char* Name) const { return jwwtest::ReadFileBytes(Dir.File(Name)); }
  bool Has(const char* Name) const { return jwwtest::PathExists(Dir.File(Name)); }

  /// The names in the folder, sorted.
  V Names() const {
    V names;
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  /// A file of Head, then Zeros zero bytes (a hole, which takes no disk
  /// space), then Tail.
  void PutSparse(const char* Name, const std::string& Head, off_t Zeros, const std::string& Tail) {
    const int f = open(Dir.File(Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(f, 0);
    EXPECT_EQ(write(f, Head.data(), Head.size()), static_cast<ssize_t>(Head.size()));
    EXPECT_EQ(lseek(f, Zeros, SEEK_CUR), static_cast<off_t>(Head.size()) + Zeros);
    EXPECT_EQ(write(f, Tail.data(), Tail.size()), static_cast<ssize_t>(Tail.size()));
    close(f);
  }
  /// True when Stderr holds the line (Shift-JIS).
  bool Told(const std::string& Line) const {
    std::string u;
    return vcl::SjisToUtf8(Line + "\n", u) && Stderr.find(u) != std::string::npos;
  }

  /// Runs with the exchange file and the settings given; what the exchange
  /// file holds afterwards.
  std::string RunWith(const V& Args, const V& Temp, const std::string& SettingsText, int Expected = 0) {
    Put("JWC_TEMP.TXT", Crlf(Temp));
    if (!SettingsText.empty()) Put("Kalvoring.dat", SettingsText);
    Run(Args, Expected);
    return Get("JWC_TEMP.TXT");
  }

  jwwtest::TTempDir Dir;
  std::string Exe;
  std::string Stderr;  // UTF-8
  // Limits of the next runs (bytes; 0 none), and whether they run as a user
  // other than the administrator, whom no permission stops.
  rlim_t FileSizeLimit = 0;
  rlim_t AddressLimit = 0;
  bool AsOtherUser = false;
};

TEST_F(KalvoringRun, FramesAtIndicatedPoints) {
  const struct {
    const char* name;
    V args;
    V temp;
    int paper, base;
    V expected;
  } cases[] = {
      {"one frame, A3 by its centre", {"1"}, {"lg0", "ly0", "hp1 0 0"}, 3, 4,
       FrameAttrs + V{"-210 -148.5 210 -148.5", "210 -148.5 210 148.5", "210 148.5 -210 148.5",
                      "-210 148.5 -210 -148.5"}},
      {"\"bz\" comes first", {"1"}, {"bz", "lg2", "ly5", "hp1 10 20"}, 4, 2,
       V{"bz", "lg2", "ly5"} + FrameAttributeLines() + Frame(10, 20, 297, 210)},
      {"one frame without an indicated point", {"1"}, {"lg0", "ly0"}, 9, 6,
       FrameAttrs + Frame(-210, -297, 210, 297)},
      {"frames up to the first absent point", {"2"}, {"lg0", "ly0", "hp1 0 0", "hp2 500 0", "hp4 900 900"}, 3,
       2, FrameAttrs + Frame(0, 0, 420, 297) + Frame(500, 0, 420, 297)},
      {"no indicated points", {"2"}, {"lg0", "ly0"}, 3, 2, FrameAttrs},
      {"a mode above the known ones", {"9"}, {"lg0", "ly0", "hp1 0 0"}, 3, 4, {}},
      {"a mode above the known ones after \"bz\"", {"9"}, {"bz", "hp1 0 0"}, 3, 4, {"bz"}},
  };
  for (const auto& c : cases) {
    const std::string out = RunWith(c.args, c.temp, Settings(c.paper, c.base));
    EXPECT_EQ(out, c.expected.empty() ? std::string("hq\r\n") : Crlf(c.expected)) << c.name;
    EXPECT_EQ(Stderr, c.args[0] == "9" ? Line("モード9はありません（1～7）。何も作図しません") : "") << c.name;
  }
}

TEST_F(KalvoringRun, ALoneCrEndsALineOfTheExchangeFile) {
  const V expected = V{"lg1", "ly2"} + FrameAttributeLines() + Frame(100, 100, 420, 297);
  const struct {
    const char* name;
    std::string temp;
  } cases[] = {
      {"CR alone", "hq\rlg1\rly2\rhp1 100 100\r"},
      {"every line end, CR LF once", "hq\r\nlg1\rly2\nhp1 100 100\r\n"},
      {"no end after the last line", "hq\rlg1\rly2\rhp1 100 100"},
  };
  for (const auto& c : cases) {
    Put("JWC_TEMP.TXT", c.temp);
    Put("Kalvoring.dat", Settings(3, 2));
    Run({"1"});
    EXPECT_EQ(Get("JWC_TEMP.TXT"), Crlf(expected)) << c.name;
  }
}

TEST_F(KalvoringRun, TilesOverTheArea) {
  V a4;  // 4 x 4 sheets of A4 over the default area, 1 mm apart
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a4 = a4 + Frame(c * 297, r * 210, 296, 209);
  V narrow;  // a negative column count: one column the area's width
  for (int r = 0; r < 4; ++r) narrow = narrow + Frame(0, r * 210, 1189, 209);
  const struct {
    const char* name;
    V args;
    V temp;
    int paper;
    V expected;
  } cases[] = {
      {"whole A4 sheets", {"3"}, {"lg0", "ly0"}, 4, FrameAttrs + a4},
      {"two by two",
       {"3", "2", "2"},
       {"lg0", "ly0"},
       4,
       FrameAttrs + Frame(0, 0, 593.5, 419.5) + Frame(594.5, 0, 593.5, 419.5) + Frame(0, 420.5, 593.5, 419.5) +
           Frame(594.5, 420.5, 593.5, 419.5)},
      {"A0 fills the area, no gap", {"3"}, {"lg0", "ly0"}, 0, FrameAttrs + Frame(0, 0, 1189, 841)},
      {"A0 portrait: no whole row fits, one row", {"3"}, {"lg0", "ly0"}, 5, FrameAttrs + Frame(0, 0, 841, 1189)},
      {"negative column count", {"3", "-3"}, {"lg0", "ly0"}, 4, FrameAttrs + narrow},
      {"the area given in the file", {"3"}, {"lg0", "ly0", "hzs 420 600"}, 3,
       FrameAttrs + Frame(0, 0, 420, 296) + Frame(0, 297, 420, 296)},
      {"without an exchange file", {"3", "1", "1"}, {}, 3, V{"lg0", "ly0"} + FrameAttributeLines() +
                                                              Frame(0, 0, 1189, 841)},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir.File("JWC_TEMP.TXT"));
    Put("Kalvoring.dat", Settings(c.paper, 7));
    if (!c.temp.empty()) Put("JWC_TEMP.TXT", Crlf(c.temp));
    // Without the exchange file the mode draws on the defaults, and fails.
    Run(c.args, c.temp.empty() ? 1 : 0);
    EXPECT_EQ(Get("JWC_TEMP.TXT"), Crlf(c.expected)) << c.name;
    EXPECT_EQ(Stderr, c.temp.empty() ? Line(Dir.File("JWC_TEMP.TXT") + "：ファイルがありません（既定の値で実行します）") : "")
        << c.name;
  }
}

TEST_F(KalvoringRun, ColumnCountIsHeldTo200) {
  const std::string out = RunWith({"3", "500"}, {"lg0", "ly0"}, Settings(0, 0));
  V lines;
  size_t p = 0;
  for (size_t e; (e = out.find("\r\n", p)) != std::string::npos; p = e + 2) lines.push_back(out.substr(p, e - p));
  ASSERT_EQ(lines.size(), 5u + 200 * 4);
  EXPECT_EQ(V(lines.begin(), lines.begin() + 5), FrameAttrs);
  // One row of the full height; 200 columns of 1189 / 200 less the gap.
  const double w = 1189.0 / 200;
  EXPECT_EQ(lines[5], "0 0 " + N(0 + w - 1) + " 0");
  EXPECT_EQ(lines[6], N(0 + w - 1) + " 0 " + N(0 + w - 1) + " 841");
  EXPECT_EQ(lines[5 + 4 * 199], N(199 * w) + " 0 " + N(199 * w + w - 1) + " 0");
}

TEST_F(KalvoringRun, NameTexts) {
  const V temp = {"lg0", "ly0 1", "ly3 2", "ly5 0", "lyA 1", "lg1", "ly4 1", "hp1 10 20"};
  const std::string forbidden = "：ファイル名に使えない文字（, . \\ / [ ] | ' \" + * < > ? ~ と空白）があるため、作図しません";
  const std::string colon = "：ファイル名に「:」や制御文字は使えないため、作図しません";
  const std::string device =
      "：Windows の装置名（CON、PRN、AUX、NUL、COM1～9、LPT1～9）はファイル名にできないため、作図しません";
  const struct {
    const char* name;
    V args;
    V temp;
    V expected;
    std::string err = "";  // Shift-JIS, without its line end
  } cases[] = {
      {"name text", {"4", "平面図"}, temp,
       {"lg0", "ly0", "cn\"$", "cn0 5 5 0 9", "cc0", "ch 11 21 1 0 \"【名】平面図", "cn1"}},
      {"with the layers of the first group", {"5", "A-1"}, temp,
       {"lg0", "ly0", "cn\"$", "cn0 5 5 0 9", "cc0", "ch 11 21 1 0 \"【名】A-1【Ｌ】03A", "cn1"}},
      {"no layer shown", {"5", "A"}, {"lg2", "ly1", "cn3", "cn$<Osaka>"},
       {"lg2", "ly1", "cn\"$<Osaka>", "cn0 5 5 0 9", "cc0", "ch 1 1 1 0 \"【名】A【Ｌ】", "cn3"}},
      {"a two-byte character holding the byte of a backslash", {"4", "ソフト"}, {"hp1 0 0"},
       {"lg0", "ly0", "cn\"$", "cn0 5 5 0 9", "cc0", "ch 1 1 1 0 \"【名】ソフト", "cn1"}},
      // Jw_cad puts one blank after the text typed, and the batch file passes
      // it on: that blank is no part of the name, one more is.
      {"the blank Jw_cad puts after the name", {"4", "平面図 "}, temp,
       {"lg0", "ly0", "cn\"$", "cn0 5 5 0 9", "cc0", "ch 11 21 1 0 \"【名】平面図", "cn1"}},
      {"a blank typed after the name", {"4", "plan  "}, temp, {"hq"}, "plan " + forbidden},
      {"a blank in the name, as Jw_cad passes it", {"5", "a b "}, temp, {"hq"}, "a b" + forbidden},
      {"nothing typed in Jw_cad", {"4", " "}, temp, {"hq"}, "：名前が空のため、作図しません"},
      {"a comma", {"4", "a,b"}, temp, {"hq"}, "a,b" + forbidden},
      {"a blank", {"5", "a b"}, temp, {"hq"}, "a b" + forbidden},
      // Typed on a command line, a blank cuts the name into arguments: the
      // name is all of them, not the first.
      {"a name in two arguments", {"4", "plan", "view"}, temp, {"hq"}, "plan view" + forbidden},
      {"three, with the layers", {"5", "平面", "図", "A"}, temp, {"hq"}, "平面 図 A" + forbidden},
      {"a colon", {"4", "c:plan"}, temp, {"hq"}, "c:plan" + colon},
      {"a TAB, shown as \"?\"", {"5", "a\tb"}, temp, {"hq"}, "a?b" + colon},
      {"a control byte", {"4", "a\x01"}, temp, {"hq"}, "a?" + colon},
      {"a device name", {"4", "CON"}, temp, {"hq"}, "CON" + device},
      {"a device name in small letters", {"5", "lpt9"}, temp, {"hq"}, "lpt9" + device},
      {"a device name with an extension", {"4", "nul.jww"}, temp, {"hq"}, "nul.jww" + forbidden},
      {"no device name", {"4", "COM0"}, {"hp1 0 0"},
       {"lg0", "ly0", "cn\"$", "cn0 5 5 0 9", "cc0", "ch 1 1 1 0 \"【名】COM0", "cn1"}},
      {"no name", {"4"}, temp, {"hq"}, "ファイル名文字の名前がありません（Kalvoring 4 名前）。作図しません"},
      {"an empty name", {"5", ""}, temp, {"hq"}, "：名前が空のため、作図しません"},
      {"refused after \"bz\"", {"4", "x.y"}, V{"bz"} + temp, {"bz"}, "x.y" + forbidden},
      {"too long for a command", {"5", std::string(243, 'n')}, temp, {"hq"},
       std::string(243, 'n') + "：ファイル名文字が255バイトを超えるため、作図しません"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir.File("Kalvoring.dat"));
    const bool drew = c.expected.size() > 1;
    const std::string out = RunWith(c.args, c.temp, "", drew ? 0 : 1);
    EXPECT_EQ(out, Crlf(c.expected)) << c.name;
    EXPECT_EQ(Stderr, c.err.empty() ? "" : Line(c.err)) << c.name;
    // Settings are saved only after a run that drew.
    EXPECT_EQ(Has("Kalvoring.dat"), c.expected.size() > 1) << c.name;
  }
  // The longest name that still fits whole: 255 bytes with its marks and
  // layer list.
  const std::string name(255 - 6 - 6 - 3, 'n');
  const std::string out = RunWith({"5", name}, temp, "");
  EXPECT_NE(out.find("【Ｌ】03A\r\n"), std::string::npos);
}

TEST_F(KalvoringRun, FrameNumbersFollowTheSeparatorsOrder) {
  // Four A3 frames in a 2 x 2 grid, then an unrelated line.
  V temp = V{"lg1", "ly2"} + FrameAttributeLines();
  const double corners[4][2] = {{0, 0}, {430, 0}, {0, 307}, {430, 307}};
  for (const auto& c : corners) temp = temp + Frame(c[0], c[1], 420, 297);
  temp = temp + V{"lc1", "lt1", "lw0", "0 0 5000 5000"};
  const V head = {"lg1", "ly2", "cn\"$", "cn0 105 99 0 9", "cc8"};
  auto number = [](int I, double X, double Y) {
    return "ch " + N(X + 420 - 1) + " " + N(Y + 297 - 1) + " 1 0 \"" + std::to_string(I);
  };
  const V rows = head + V{number(1, 0, 307), number(2, 430, 307), number(3, 0, 0), number(4, 430, 0), "cn1"};
  const V columns = head + V{number(1, 0, 307), number(2, 0, 0), number(3, 430, 307), number(4, 430, 0), "cn1"};
  V sixteen;
  for (int i = 1; i <= 16; ++i) sixteen.push_back("1");
  const struct {
    const char* name;
    std::string brenvolt;  // "" for no file
    V temp;
    V expected;
  } cases[] = {
      {"no separator settings: rows", "", temp, rows},
      {"line 17 at 1: columns", Crlf(sixteen + V{"1"}), temp, columns},
      {"line 17 at 5: columns", Crlf(sixteen + V{"5"}), temp, columns},
      {"16 lines: rows", Crlf(sixteen), temp, rows},
      {"lines ended by CR alone, line 17 at 1: columns", CrAlone(sixteen + V{"1"}), temp, columns},
      {"no frames", "", {"lg0", "ly0", "0 0 10 10"}, {"hq"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir.File("Brenvolt.dat"));
    if (!c.brenvolt.empty()) Put("Brenvolt.dat", c.brenvolt);
    EXPECT_EQ(RunWith({"6"}, c.temp, "", c.expected.size() > 1 ? 0 : 1), Crlf(c.expected)) << c.name;
    EXPECT_EQ(Stderr, c.expected.size() > 1 ? ""
                                            : Line("JWC_TEMP.TXT の線に用紙枠（補助線色・倍長線種４・線幅200の長方形）"
                                                   "がないため、番号を作図しません"))
        << c.name;
  }
}

TEST_F(KalvoringRun, NumbersJwcadCannotReadDrawNothing) {
  const V frameSides = FrameAttributeLines();
  const struct {
    const char* name;
    V args;
    V temp;
    V expected;
  } cases[] = {
      {"a corner where adding the size changes nothing", {"1"}, {"lg0", "ly0", "hp1 1.7e308 1.7e308"}, {"hq"}},
      {"the same after \"bz\"", {"2"}, {"bz", "hp1 1e300 0"}, {"bz"}},
      {"a frame too wide for its size", {"6"},
       frameSides + V{"-1e308 0 1e308 0", "1e308 0 1e308 500", "1e308 500 -1e308 500", "-1e308 500 -1e308 0"},
       {"hq"}},
      {"a number that rounds beyond the range", {"6"},
       frameSides + V{"0 0 1.7976931348623157e308 0", "1.7976931348623157e308 0 1.7976931348623157e308 500",
                      "1.7976931348623157e308 500 0 500", "0 500 0 0"},
       {"hq"}},
      {"a name text there", {"4", "plan"}, {"hp1 1.7976931348623157e308 0"}, {"hq"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir.File("Kalvoring.dat"));
    EXPECT_EQ(RunWith(c.args, c.temp, "", 1), Crlf(c.expected)) << c.name;
    EXPECT_FALSE(Has("Kalvoring.dat")) << c.name;
    EXPECT_EQ(Stderr, Line("座標が大きすぎて Jw_cad が読み戻せない数値になるため、作図しません")) << c.name;
  }
  // Far out, but every number reads back: written.
  EXPECT_NE(RunWith({"4", "plan"}, {"hp1 1e300 0"}, ""), "hq\r\n");
}

TEST_F(KalvoringRun, SettingsAreHeldAndSavedAfterARun) {
  const struct {
    const char* name;
    const char* settings;  // nullptr for no file
    V saved;
  } cases[] = {
      {"no file: the defaults", nullptr, {"100", "100", "0", "0", "5", "5", "0"}},
      {"sizes held", "10\r\n-20\r\n3\r\n8\r\n0.05\r\n1500\r\n-1\r\n", {"10", "-20", "3", "8", "0.1", "1000", "-0.09"}},
      {"indices out of range", "1\r\n2\r\n12\r\n-1\r\n2.50\r\n1E3\r\n-0.09\r\n",
       {"1", "2", "0", "0", "2.5", "1000", "-0.09"}},
      {"four lines keep the default sizes", "1\r\n2\r\n9\r\n0\r\n", {"1", "2", "9", "0", "5", "5", "0"}},
      {"five lines", "1\r\n2\r\n9\r\n0\r\n7\r\n", {"1", "2", "9", "0", "7", "0.1", "0"}},
      {"an empty file", "", {"0", "0", "0", "0", "5", "5", "0"}},
      {"lines ended by CR alone", "10\r-20\r3\r8\r2.5\r3\r1\r", {"10", "-20", "3", "8", "2.5", "3", "1"}},
      {"every line end", "10\r\n-20\r3\n8\r\n2.5\r3\n1", {"10", "-20", "3", "8", "2.5", "3", "1"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir.File("Kalvoring.dat"));
    if (c.settings) Put("Kalvoring.dat", c.settings);
    RunWith({"8"}, {"lg0"}, "");
    EXPECT_EQ(Get("Kalvoring.dat"), Crlf(c.saved)) << c.name;
  }
}

TEST_F(KalvoringRun, AnExchangeFileThatCannotBeReadIsLeftAndNothingDrawn) {
  // Only a missing file runs on the defaults. One that is there holds what
  // Jw_cad asked for: without it nothing is drawn, the file stays for Jw_cad
  // as it is, and the settings are not saved.
  const std::string jwc = Dir.File("JWC_TEMP.TXT");
  const std::string exported = Crlf({"hq", "lg3", "ly4", "hp1 500 500"});
  enum TKind { Folder, Pipe, Unreadable };
  const struct {
    const char* name;
    TKind kind;
    V args;
    std::string reason;  // Shift-JIS
  } cases[] = {
      // Neither can be read even by the administrator.
      {"a folder", Folder, {"1"}, "通常のファイルではありません"},
      {"a pipe, which is not waited on", Pipe, {"6"}, "通常のファイルではありません"},
      // Read by a user other than its owner, in a folder that user may write.
      {"a file its user may not read", Unreadable, {"4", "plan"}, "Permission denied"},
  };
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0777), 0);
  for (const auto& c : cases) {
    std::filesystem::remove(jwc);
    std::filesystem::remove(Dir.File("Kalvoring.dat"));
    if (c.kind == Folder) std::filesystem::create_directory(jwc);
    if (c.kind == Pipe) {
      ASSERT_EQ(mkfifo(jwc.c_str(), 0600), 0);
    }
    if (c.kind == Unreadable) {
      Put("JWC_TEMP.TXT", exported);
      ASSERT_EQ(chmod(jwc.c_str(), 0), 0);
    }
    AsOtherUser = c.kind == Unreadable;
    Run(c.args, 1);
    AsOtherUser = false;
    EXPECT_EQ(Stderr, Line(jwc + "：読めません：" + c.reason)) << c.name;
    EXPECT_FALSE(Has("Kalvoring.dat")) << c.name;
    Run({});  // nor does the dialog touch it
    if (c.kind == Folder) {
      EXPECT_TRUE(std::filesystem::is_directory(jwc));
    }
    if (c.kind == Pipe) {
      EXPECT_TRUE(std::filesystem::is_fifo(jwc));
    }
    if (c.kind == Unreadable) {
      ASSERT_EQ(chmod(jwc.c_str(), 0600), 0);
      EXPECT_EQ(Get("JWC_TEMP.TXT"), exported);
    }
  }
}

TEST_F(KalvoringRun, SettingsThatCannotBeStoredStayAsTheyWere) {
  // The user's own settings, in a form the program would not write itself;
  // beyond a file-size limit the new lines cannot be stored whole.
  const std::string mine = "10\r\n-20\r\n3\r\n8\r\n2.50\r\n3\r\n1\r\n";
  const std::string exported = Crlf({"hq", "lg0", "ly0"});
  const struct {
    const char* name;
    V args;
    std::string temp;  // what Jw_cad finds afterwards
    int exit;
  } cases[] = {
      {"a run with nothing to draw: its \"hq\" fits", {"9"}, "hq\r\n", 0},
      {"a run that draws: neither fits", {"1"}, exported, 1},
  };
  for (const auto& c : cases) {
    Put("Kalvoring.dat", mine);
    Put("JWC_TEMP.TXT", exported);
    FileSizeLimit = 8;
    Run(c.args, c.exit);
    FileSizeLimit = 0;
    EXPECT_EQ(Get("Kalvoring.dat"), mine) << c.name;
    EXPECT_EQ(Get("JWC_TEMP.TXT"), c.temp) << c.name;
    EXPECT_EQ(Names(), (V{"JWC_TEMP.TXT", "Kalvoring", "Kalvoring.dat"})) << c.name;
    EXPECT_TRUE(Told(Dir.File("Kalvoring.dat") + "：設定を保存できません：File too large")) << Stderr;
  }
}

TEST_F(KalvoringRun, ExchangeFileOrSettingsThatCannotBeWritten) {
  std::filesystem::create_directory(Dir.File("Kalvoring.dat"));
  EXPECT_EQ(RunWith({"1"}, {"lg0", "ly0"}, ""), Crlf(FrameAttrs + Frame(0, -841, 1189, 841)));
  EXPECT_EQ(Stderr, Line(Dir.File("Kalvoring.dat") + "：設定を保存できません：その名前はフォルダ、パイプまたは装置です"));

  // In a folder that may not be written, in the system's words.
  std::filesystem::remove(Dir.File("Kalvoring.dat"));
  Put("JWC_TEMP.TXT", Crlf({"lg0", "ly0"}));
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0555), 0);
  AsOtherUser = true;
  Run({"1"}, 1);
  AsOtherUser = false;
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0700), 0);
  EXPECT_TRUE(Told(Dir.File("Kalvoring.dat") + "：設定を保存できません：Permission denied")) << Stderr;
  EXPECT_FALSE(Has("Kalvoring.dat"));
}

TEST_F(KalvoringRun, JwcadFindsTheWholeNewFileOrItsOwnExport) {
  // Beyond a file-size limit the write fails as on a full disk: Jw_cad's
  // export stays whole ("hq": not run), nothing cut or temporary is left.
  const std::string exported = Crlf({"hq", "lg0", "ly0"});
  const std::string jwc = Dir.File("JWC_TEMP.TXT");
  Put("JWC_TEMP.TXT", exported);
  FileSizeLimit = 4096;
  Run({"3", "500"}, 1);  // 200 frames, some 20 KB of commands
  FileSizeLimit = 0;
  EXPECT_EQ(Get("JWC_TEMP.TXT"), exported);
  EXPECT_EQ(Names(), (V{"JWC_TEMP.TXT", "Kalvoring", "Kalvoring.dat"}));
  EXPECT_TRUE(Told(jwc + "：作図コマンドを書き込めないため、元のまま残しました")) << Stderr;

  // A read-only export in a folder that may be written is replaced, as the
  // Windows build replaces it after taking its read-only mark away.
  std::filesystem::remove(Dir.File("Kalvoring.dat"));
  ASSERT_EQ(chmod(Dir.Path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(jwc.c_str(), 0444), 0);
  AsOtherUser = true;
  Run({"1"});
  AsOtherUser = false;
  EXPECT_EQ(Get("JWC_TEMP.TXT"), Crlf(FrameAttrs + Frame(0, -841, 1189, 841)));
}

TEST_F(KalvoringRun, SettingsReplaceALinkAndNeverWriteThroughIt) {
  Put("shared.dat", "7\r\n");
  std::filesystem::create_symlink(Dir.File("shared.dat"), Dir.File("Kalvoring.dat"));
  EXPECT_EQ(RunWith({"1"}, {"lg0", "ly0"}, ""), Crlf(FrameAttrs + Frame(0, -841, 1189, 841)));
  EXPECT_EQ(Get("shared.dat"), "7\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink(Dir.File("Kalvoring.dat")));
  EXPECT_EQ(Get("Kalvoring.dat"), Crlf({"7", "0", "0", "0", "5", "5", "0"}));  // read through it all the same
}

TEST_F(KalvoringRun, ALineOfAnyLengthCostsLittleMemory) {
  if (jwwtest::kSanitized) GTEST_SKIP() << "a sanitized program takes more address space than the limit";
  const std::string head = Crlf({"lg0", "ly0", "hp1 10 20"});
  const std::string expected = RunWith({"1"}, {"lg0", "ly0", "hp1 10 20"}, Settings(3, 4));
  // A line of 128 MB (zero bytes, which the reader drops) where the program
  // may take 64 MB of address space in all.
  AddressLimit = 64 << 20;
  for (const V& args : {V{"1"}, V{}}) {
    PutSparse("JWC_TEMP.TXT", head, off_t{128} << 20, "\r\nlg0\r\n");
    Run(args);
    if (!args.empty()) {
      EXPECT_TRUE(Get("JWC_TEMP.TXT") == expected);
    }
  }
}

TEST_F(KalvoringRun, MemoryRunningOutEndsTheRunAndLeavesTheExport) {
  if (jwwtest::kSanitized) GTEST_SKIP() << "a sanitized program takes more address space than the limit";
  // 2,000,000 frame sides to number frames among, where the program may
  // take 64 MB.
  std::string exported = Crlf(V{"hq", "lg0", "ly0"} + FrameAttributeLines());
  for (int i = 0; i < 2000000; ++i) exported += "1 2 30 2\r\n";
  Put("JWC_TEMP.TXT", exported);
  AddressLimit = 64 << 20;
  Run({"6"}, 1);
  EXPECT_TRUE(Get("JWC_TEMP.TXT") == exported);
  EXPECT_TRUE(Told("メモリが足りないため、中止しました")) << Stderr;
}

TEST_F(KalvoringRun, SettingsThatAreNoFilesGiveTheDefaults) {
  // Both settings files links to a device without end: read as missing, and
  // the link is not written through.
  std::filesystem::create_symlink("/dev/zero", Dir.File("Kalvoring.dat"));
  std::filesystem::create_symlink("/dev/zero", Dir.File("Brenvolt.dat"));
  EXPECT_EQ(RunWith({"1"}, {"lg0", "ly0", "hp1 0 0"}, ""), Crlf(FrameAttrs + Frame(0, -841, 1189, 841)));
  EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("Kalvoring.dat")));
}

TEST_F(KalvoringRun, TheDialogLeavesTheFilesAloneWithoutATerminal) {
  const std::string temp = Crlf({"lg0", "ly0", "hp1 0 0"});
  const std::string settings = Crlf({"1", "2", "3", "4"});
  for (const V& args : {V{}, V{"7"}, V{"0"}, V{"-2"}, V{"abc"}}) {
    Put("JWC_TEMP.TXT", temp);
    Put("Kalvoring.dat", settings);
    Run(args);
    EXPECT_EQ(Get("JWC_TEMP.TXT"), temp) << args.size();
    EXPECT_EQ(Get("Kalvoring.dat"), settings) << args.size();
  }
}

// The dialog on a terminal: each answer is typed once the program asks for
// it, and the end of input is the terminal going away.
class KalvoringTerminal : public KalvoringRun {
 protected:
  /// Types the answers (UTF-8 lines; Ctrl-D alone ends the input) after each
  /// prompt; false when a prompt did not come or the program failed.
  bool RunOnTerminal(const V& Answers) {
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
      NoTerminal = true;
      return false;
    }
    if (pid == 0) {
      execl(Exe.c_str(), Exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    bool ok = true;
    Seen.clear();
    for (const std::string& a : Answers) {
      if (!(ok = WaitForPrompt(master, Seen))) break;
      const std::string line = a == "\x04" ? a : a + "\n";
      if (!(ok = write(master, line.data(), line.size()) == static_cast<ssize_t>(line.size()))) break;
    }
    // Drain what the program still prints until it ends; one that keeps
    // waiting for input has missed an answer.
    for (char buffer[4096]; ok;) {
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) {
        ok = false;
      } else if (const ssize_t n = read(master, buffer, sizeof buffer); n > 0) {
        Seen.append(buffer, static_cast<size_t>(n));
      } else {
        break;
      }
    }
    if (!ok) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 bool NoTerminal = false;
  std::string Seen;  // what the program printed

 private:
  // Reads until the output ends with "> ", the end of every prompt.
  static bool WaitForPrompt(int Master, std::string& All) {
    std::string seen;
    for (;;) {
      struct pollfd p {Master, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(Master, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen.append(buffer, static_cast<size_t>(n));
      All.append(buffer, static_cast<size_t>(n));
      if (seen.size() >= 2 && seen.compare(seen.size() - 2, 2, "> ") == 0) return true;
    }
  }
};

TEST_F(KalvoringTerminal, ChangesTheSettingsOnOkOnly) {
  const std::string before = Crlf({"100", "100", "0", "0", "5", "5", "0"});
  const struct {
    const char* name;
    V answers;
    std::string saved;
  } cases[] = {
      // (3) the paper list, (4) the base points, (5) to (7) the sizes.
      {"changes and Enter", {"3", "4", "4", "9", "5", "2.50", "7", "-1", ""},
       Crlf({"100", "100", "3", "8", "2.5", "5", "-0.09"})},
      {"OK by its number", {"6", "1500", "1"}, Crlf({"100", "100", "0", "0", "5", "1000", "0"})},
      {"Esc", {"3", "2", "\x1b"}, before},
      {"an arrow key is no Esc", {"\x1b[A", "3", "4", ""}, Crlf({"100", "100", "3", "0", "5", "5", "0"})},
      {"a text Shift-JIS cannot hold keeps the old one", {"5", "\xc3\xa9", ""}, before},
      {"Esc in a text keeps the old one", {"5", "\x1b", ""}, before},
      {"Cancel by its number", {"5", "1", "2"}, before},
      {"the end of input", {"3", "2", "\x04"}, before},
      {"Ctrl-C: as the close box", {"3", "2", "\x03"}, before},
  };
  for (const auto& c : cases) {
    Put("Kalvoring.dat", before);
    Put("JWC_TEMP.TXT", Crlf({"lg0"}));
    const bool ran = RunOnTerminal(c.answers);
    if (NoTerminal) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_TRUE(ran) << c.name;
    EXPECT_EQ(Get("Kalvoring.dat"), c.saved) << c.name;
    EXPECT_EQ(Get("JWC_TEMP.TXT"), Crlf({"lg0"})) << c.name;
  }
}

TEST_F(KalvoringTerminal, ShowsCaptionsWithoutTheirAccessKeys) {
  Put("JWC_TEMP.TXT", Crlf({"lg0"}));
  const bool ran = RunOnTerminal({"2"});
  if (NoTerminal) GTEST_SKIP() << "no pseudo-terminal here";
  EXPECT_TRUE(ran);
  std::string ok, cancel;
  ASSERT_TRUE(vcl::SjisToUtf8("<< OK >>", ok));
  ASSERT_TRUE(vcl::SjisToUtf8("<< キャンセル >>", cancel));
  EXPECT_NE(Seen.find(ok), std::string::npos) << Seen;
  EXPECT_NE(Seen.find(cancel), std::string::npos) << Seen;
  EXPECT_EQ(Seen.find("(Y)"), std::string::npos) << Seen;
  EXPECT_EQ(Seen.find("(N)"), std::string::npos) << Seen;
  // The prompt names the two buttons by their captions.
  std::string prompt;
  ASSERT_TRUE(vcl::SjisToUtf8("変える・押す項目の番号（Enter だけで「OK」、Esc で「キャンセル」）> ", prompt));
  EXPECT_NE(Seen.find(prompt), std::string::npos) << Seen;
}

}  // namespace
}  // namespace frametool
