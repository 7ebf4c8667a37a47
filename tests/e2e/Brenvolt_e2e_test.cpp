// The built Brenvolt program run as a user runs it on Linux: a copy beside
// its own settings and "JWC_TEMP.TXT", drawings on its command line, stdin
// not a terminal (or a pseudo-terminal), status lines on stdout, problems on
// stderr, and its exit code.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "TerminalSession.h"
#include "jww/Drawing.h"
#include "separator/SeparatorSettings.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"
#include "vcl/Encoding.h"

extern char** environ;

namespace separator {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::string& Sjis) {
  std::string out;
  EXPECT_TRUE(vcl::SjisToUtf8(Sjis, out));
  return out;
}

std::string Slurp(const fs::path& P) {
  std::ifstream in(P, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in Folder, sorted.
std::vector<std::string> Names(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A drawing of this many small frames reads within the limit, and its frames
// with their names do not fit beside it.
constexpr int kManyFrames = 100000;
constexpr rlim_t kManyFramesLimit = rlim_t{96} << 20;  // reading takes some 30 MB, the frames 110 more

class BrenvoltProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    Exe = Dir / "Brenvolt";
    fs::copy_file(BRENVOLT_EXE, Exe);
  }

  /// Starts Program (the copy by default) with Args (UTF-8), stdin from
  /// /dev/null, in Folder when given, with Env added to the environment.
  pid_t Start(const std::vector<std::string>& Args, const fs::path& Folder = {}, fs::path Program = {}) {
    if (Program.empty()) Program = Exe;
    std::vector<std::string> argv{Program.string()};
    argv.insert(argv.end(), Args.begin(), Args.end());
    std::vector<char*> p;
    for (std::string& a : argv) p.push_back(a.data());
    p.push_back(nullptr);
    std::vector<std::string> env(Env);
    for (char** e = environ; *e; ++e) env.push_back(*e);  // the first of a name counts
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (Dir / "stdout.txt").string();
    const std::string err = (Dir / "stderr.txt").string();
    if (FileSizeLimit || AddressLimit || RunAs) {
      // Limits as a user's shell sets them, the signal they raise at its
      // default.
      const pid_t pid = fork();
      if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
        if (!Folder.empty() && chdir(Folder.c_str()) != 0) _exit(126);
        signal(SIGXFSZ, SIG_DFL);
        const rlimit fsize{FileSizeLimit, FileSizeLimit}, as{AddressLimit, AddressLimit};
        if ((FileSizeLimit && setrlimit(RLIMIT_FSIZE, &fsize) != 0) || (AddressLimit && setrlimit(RLIMIT_AS, &as) != 0))
          _exit(126);
        if (RunAs && (setgroups(0, nullptr) != 0 || setgid(RunAs) != 0 || setuid(RunAs) != 0)) _exit(126);
        execve(Program.c_str(), p.data(), envp.data());
        _exit(127);
      }
      EXPECT_GT(pid, 0);
      return pid;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!Folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, Program.c_str(), &actions, nullptr, p.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    return pid;
  }

  /// Waits for the program; its exit code (-1 when a signal ended it).
  int Finish(pid_t Pid) {
    int status = 0;
    waitpid(Pid, &status, 0);
    Stdout = Slurp(Dir / "stdout.txt");
    Stderr = Slurp(Dir / "stderr.txt");
    fs::remove(Dir / "stdout.txt");
    fs::remove(Dir / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Run(const std::vector<std::string>& Args, const fs::path& Folder = {}, const fs::path& Program = {}) {
    return Finish(Start(Args, Folder, Program));
  }

  /// Rewrites the settings file's line Line, writing the defaults first when
  /// there are none yet.
  void SetSetting(TSettingsLine Line, const std::string& Value) {
    std::vector<std::string> s = Settings();
    if (s.size() != 17) {
      Run({});
      s = Settings();
    }
    ASSERT_EQ(s.size(), 17u);
    s[Line - 1] = Value;
    std::ofstream settings(Dir / "Brenvolt.dat", std::ios::binary);
    for (const std::string& l : s) settings << l << "\r\n";
  }

  /// A drawing of two A3 frames side by side, one line in each, the second
  /// named "B".
  fs::path Drawing(const std::string& Utf8Name) {
    jww::TJwwData d;
    d.SizeHeaderTables();
    for (double x0 : {0.0, 430.0}) {
      jwwtest::AddFrame(d, x0, 0, 420, 297);
      jwwtest::Add(d, jwwtest::MakeLine(x0 + 10, 10, x0 + 100, 10));
    }
    jwwtest::Add(d, jwwtest::MakeText(440, 200, "【名】B", 9, 0));
    const fs::path p = Dir / Utf8Name;
    std::ofstream(p, std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
    return p;
  }

  std::vector<std::string> Settings() {
    std::vector<std::string> lines;
    std::string text = Slurp(Dir / "Brenvolt.dat");
    for (size_t pos = 0, end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
      lines.push_back(text.substr(pos, end - pos));
    return lines;
  }

  /// A drawing of a frame holding Lines lines, for runs that take a while
  /// (200000 lines: some 40 ms a drawing on a fast machine).
  fs::path LargeDrawing(const std::string& Name, int Lines) {
    jww::TJwwData d;
    d.SizeHeaderTables();
    jwwtest::AddFrame(d, 0, 0, 420, 297);
    for (int i = 0; i < Lines; ++i) jwwtest::Add(d, jwwtest::MakeLine(10, 10 + i * 0.001, 100, 10));
    const fs::path p = Dir / Name;
    std::ofstream(p, std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
    return p;
  }

  jwwtest::TTempDir Temp;
  fs::path Dir = fs::path(Temp.Path()).parent_path(), Exe;
  std::vector<std::string> Env;  // NAME=value, before the inherited ones
  rlim_t FileSizeLimit = 0;      // bytes, for the next starts; 0 none
  rlim_t AddressLimit = 0;
  uid_t RunAs = 0;               // a user (and group) of that number, for the next starts; 0 ourselves
  std::string Stdout, Stderr;    // UTF-8
};


TEST_F(BrenvoltProgram, WithoutArgumentsSaysSoAndSavesItsSettings) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Stdout.find(Utf8("ウィンドウは Windows 版にあります")), std::string::npos) << Stdout;
  EXPECT_EQ(std::count(Stdout.begin(), Stdout.end(), '\n'), 1);
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, SeparatesTheDrawingsOfItsCommandLine) {
  const fs::path plan = Drawing("\xe5\x9b\xb3\xe9\x9d\xa2.jww");  // "図面.jww"
  EXPECT_EQ(Run({plan.string()}), 0);
  EXPECT_EQ(Stdout, Utf8("変換中(1/1) ") + plan.string() + "\n" + Utf8("変換完了(1)") + "\n" +
                        Utf8("保存先：元ファイルのフォルダ　保存したファイル：2") + "\n");
  EXPECT_EQ(Stderr, "");
  const fs::path first = Dir / Utf8("0_図面.jww");
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(Dir / Utf8("1_図面.jww")));
  jww::TJwwData out;
  std::string sjis;
  ASSERT_TRUE(vcl::Utf8ToSjis(first.string(), sjis));
  ASSERT_TRUE(out.LoadFromFile(sjis));
  EXPECT_EQ(out.LineCount, 1);
  EXPECT_EQ(out.Header.PaperSize, 3);
}

TEST_F(BrenvoltProgram, SlashGAsksWithoutATerminalAndTakesTheAnswerNo) {
  const fs::path site = Drawing("site.jww");
  std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "hq\r\nfile=  " << site.string() << "  \r\n";
  EXPECT_EQ(Run({"/G"}), 0);
  EXPECT_EQ(Stderr, "");
  EXPECT_TRUE(fs::exists(Dir / "0_site.jww"));

  fs::remove(Dir / "0_site.jww");
  fs::remove(Dir / "1_site.jww");
  ASSERT_EQ(Settings().size(), 17u);  // as the first run saved them
  SetSetting(LineConfirmSaved, "1");  // ask before a "/G" run
  EXPECT_EQ(Run({"/G"}), 1);  // the drawing asked for was not separated
  EXPECT_NE(Stdout.find(Utf8("上書き保存を行いましたか？")), std::string::npos) << Stdout;
  EXPECT_NE(Stdout.find(Utf8("実行を中止しました。")), std::string::npos) << Stdout;
  EXPECT_FALSE(fs::exists(Dir / "0_site.jww"));
  EXPECT_EQ(Settings()[LineConfirmSaved - 1], "1");
}

TEST_F(BrenvoltProgram, SaysWhyAnArgumentIsNotTakenAndEndsWithItsStatus) {
  const std::string plan = Drawing("plan.jww").string();
  std::ofstream(Dir / "fake.jww") << "not a drawing";
  std::ofstream(Dir / "notes.txt") << "x";
  fs::create_directory(Dir / "caf\xc3\xa9");
  const std::string cafe = Drawing("caf\xc3\xa9/plan.jww").string();  // "café": no Shift-JIS form
  // Jw_cad's Unicode builds store the memo, like every text, as UTF-16.
  std::ofstream(Dir / "unicode.jww", std::ios::binary)
      << jwwtest::TJwwBuilder(700).Raw("JwwData.").I32(700).Raw("\xFF\xFE\xFF\x01m").Bytes();
  std::ofstream(Dir / "old.jww", std::ios::binary) << jwwtest::TJwwBuilder(200).Raw("JwwData.").I32(200).Bytes();
  {
    jww::TJwwData d;
    d.SizeHeaderTables();
    jwwtest::Add(d, jwwtest::MakeFrameSide(0, 0, 420, 0));  // one side is no frame
    std::ofstream(Dir / "sides.jww", std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
  }
  auto in = [&](const char* Name) { return (Dir / Name).string(); };
  const std::string usage = Utf8("使い方：Brenvolt 図面.jww [図面.jww ...]　または　Brenvolt /G") + "\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string err;  // UTF-8
    int listed;       // drawings separated
    std::string note = "";  // the end text's failure note
  } cases[] = {
      {"a drawing", {plan}, 0, "", 1},
      {"not a .jww name", {plan, in("notes.txt")}, 1, in("notes.txt") + Utf8("：拡張子が .jww ではありません\n"), 1},
      {"no such file", {in("none.jww"), plan}, 1, in("none.jww") + Utf8("：ファイルがありません\n"), 1},
      {"not a JWW drawing", {in("fake.jww")}, 1, in("fake.jww") + Utf8("：JWW図面ではありません\n"), 1},
      {"a Unicode drawing", {in("unicode.jww")}, 1,
       in("unicode.jww") + Utf8("：読込失敗　Unicode の図面は読めません（文字が UTF-16 で保存されています）\n"), 1,
       Utf8("　読込失敗:1")},
      {"a version below 220", {in("old.jww")}, 1,
       in("old.jww") + Utf8("：読込失敗　バージョン200の図面は読めません（読めるのはバージョン220から）\n"), 1,
       Utf8("　読込失敗:1")},
      {"a drawing without frames: no failure", {in("sides.jww"), plan}, 0, in("sides.jww") + Utf8("：用紙枠がありません\n"),
       2, Utf8("　用紙枠なし:1")},
      {"a path Shift-JIS cannot name", {cafe}, 1, cafe + Utf8("：Shift-JIS で表せない文字があるため使えません\n"), 0},
      {"an option", {"--help"}, 2, Utf8("--help：この指定は使えません\n") + usage, 0},
      {"/G in lower case", {"/g"}, 2, Utf8("/g：この指定は使えません\n") + usage, 0},
      {"/G beside a drawing", {"/G", plan}, 2, Utf8("/G：この指定は使えません\n") + usage, 1},
      {"/G without JWC_TEMP.TXT", {"/G"}, 1,
       Utf8("/G：プログラムのフォルダに JWC_TEMP.TXT がありません（") + in("JWC_TEMP.TXT") + Utf8("）\n"), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.name;
    EXPECT_EQ(Stderr, c.err) << c.name;
    const std::string end = c.listed ? Utf8("変換完了(" + std::to_string(c.listed) + ")") + c.note + "\n" : Utf8("変換");
    EXPECT_EQ(Stdout.find(end) != std::string::npos, c.listed > 0) << c.name << "\n" << Stdout;
  }

  std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "hq\r\n";
  EXPECT_EQ(Run({"/G"}), 1);
  EXPECT_EQ(Stderr, Utf8("/G：JWC_TEMP.TXT に図面名の file= の行がありません（") + in("JWC_TEMP.TXT") + Utf8("）\n"));
  std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "file=" << in("gone.jww") << "\r\n";
  EXPECT_EQ(Run({"/G"}), 1);
  EXPECT_EQ(Stderr, in("gone.jww") + Utf8("：ファイルがありません（JWC_TEMP.TXT の file=）\n"));
  fs::remove(Dir / "JWC_TEMP.TXT");
  ASSERT_EQ(mkfifo(in("JWC_TEMP.TXT").c_str(), 0600), 0);  // unreadable, even by the administrator
  EXPECT_EQ(Run({"/G"}), 1);
  EXPECT_EQ(Stderr, Utf8("/G：JWC_TEMP.TXT を読めません（") + in("JWC_TEMP.TXT") +
                        Utf8("）：通常のファイルではありません\n"));

  // An output that cannot be saved: the run's failure note, and the status.
  fs::remove(Dir / "0_plan.jww");
  fs::create_directory(Dir / "0_plan.jww");
  EXPECT_EQ(Run({plan}), 1);
  EXPECT_NE(Stdout.find(Utf8("変換完了(1)　保存失敗:1\n")), std::string::npos) << Stdout;
  EXPECT_NE(Stdout.find(Utf8("保存したファイル：1\n")), std::string::npos) << Stdout;
  EXPECT_EQ(Stderr, in("0_plan.jww") + Utf8("：保存失敗　ファイルを作れません：その名前はフォルダ、パイプまたは装置です\n"));
}

// A file that cannot be opened or read says nothing of what it holds: it is
// a failed read with the system's reason, in the end text and the status,
// from the command line as from "/G". A pipe is refused to everybody; a file
// of mode 000 to anybody but the administrator, so as root the program runs
// as another user.
TEST_F(BrenvoltProgram, ADrawingThatCannotBeOpenedIsAFailedReadWithTheSystemsReason) {
  const std::string plan = Drawing("plan.jww").string();
  const std::string pipe = (Dir / "pipe.jww").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string locked = Drawing("locked.jww").string();
  fs::permissions(locked, fs::perms::none);
  const uid_t other = geteuid() == 0 ? 65534 : 0;  // nobody
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string drawing, reason;  // UTF-8
    uid_t user = 0;
  } cases[] = {
      {"a pipe", {pipe, plan}, pipe, "通常のファイルではありません"},
      {"a pipe by /G", {"/G"}, pipe, "通常のファイルではありません"},
      {"mode 000", {locked, plan}, locked, "Permission denied", other},
  };
  // The other user's way to the program and its settings; a temporary folder
  // under one the other user cannot enter leaves that case out.
  fs::permissions(Dir, fs::perms::all);
  auto reachable = [&](uid_t User) {
    const pid_t pid = fork();
    if (pid == 0) _exit(setgid(User) == 0 && setuid(User) == 0 && access(Exe.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  for (const auto& c : cases) {
    if (c.user && !reachable(c.user)) {
      std::cout << "[ SKIPPED  ] " << c.name << ": the other user cannot reach " << Dir << "\n";  // the pipe stays
      continue;
    }
    std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "file=" << c.drawing << "\r\n";
    RunAs = c.user;
    const int listed = static_cast<int>(c.args.size() == 1 ? 1 : c.args.size());
    EXPECT_EQ(Run(c.args), 1) << c.name;
    EXPECT_EQ(Stderr, c.drawing + Utf8("：読込失敗　開けません：" + c.reason) + "\n") << c.name;
    EXPECT_NE(Stdout.find(Utf8("変換完了(" + std::to_string(listed) + ")　読込失敗:1\n")), std::string::npos)
        << c.name << "\n" << Stdout;
    EXPECT_EQ(fs::exists(Dir / "0_plan.jww"), c.args.size() > 1) << c.name;
    fs::remove(Dir / "0_plan.jww");
    fs::remove(Dir / "1_plan.jww");
    fs::remove(Dir / "Brenvolt.dat");
  }
}

// Each text that begins with "【名】" and names no output is told once, with
// the rule it missed; the outputs are those of the rules as they were, and
// the exit status stays 0 as for an empty name.
TEST_F(BrenvoltProgram, NameTextsThatNameNothingAreEachTold) {
  jww::TJwwData d;
  d.SizeHeaderTables();
  jwwtest::AddFrame(d, 0, 0, 420, 297);
  jwwtest::Add(d, jwwtest::MakeLine(10, 10, 100, 10));
  for (int i = 0; i < 17; ++i) jwwtest::Add(d, jwwtest::MakeText(20, 20 + i * 5.0, "【名】N" + std::to_string(i), 9, 0));
  const struct {
    double x, y;
    const char* text;
    uint16_t color;
    int32_t kind;
    std::string why;  // UTF-8; "" for the 17th above
  } cases[] = {
      {20, 200, "【名】Color", 3, 0, "補助線色の文字ではないため"},
      {20, 210, "【名】Kind", 9, 1, "任意サイズの文字ではないため"},
      {0, 220, "【名】OnTheFrame", 9, 0, "文字の始点が用紙枠の中にない（枠の線上か外にある）ため"},
      {500, 230, "【名】Outside", 9, 100, "文字の始点が用紙枠の中にない（枠の線上か外にある）ため"},
  };
  for (const auto& c : cases) jwwtest::Add(d, jwwtest::MakeText(c.x, c.y, c.text, c.color, c.kind));
  const fs::path p = Dir / "plan.jww";
  std::ofstream(p, std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
  SetSetting(LineNameScheme, "5");  // the name alone
  EXPECT_EQ(Run({p.string()}), 0);
  auto told = [&](const std::string& Text, const std::string& Why) {
    return p.string() + Utf8(" の「" + Text + "」：" + Why + "、名前として使いません") + "\n";
  };
  std::string expected = told("【名】N16", "１つの用紙枠の名前は 16 個までのため");
  for (const auto& c : cases) expected += told(c.text, c.why);
  EXPECT_EQ(Stderr, expected);
  EXPECT_NE(Stdout.find(Utf8("変換完了(1)\n")), std::string::npos) << Stdout;
  EXPECT_NE(Stdout.find(Utf8("保存したファイル：16\n")), std::string::npos) << Stdout;
  EXPECT_TRUE(fs::exists(Dir / "N15.jww"));
  EXPECT_FALSE(fs::exists(Dir / "N16.jww"));
}

// An output whose name just fits the file system's limit (255 bytes of a
// name here) is written: its temporary name beside it is no longer.
TEST_F(BrenvoltProgram, OutputNamesUpToTheLimitAreWritten) {
  jww::TJwwData d;
  d.SizeHeaderTables();
  std::vector<std::string> names;  // Shift-JIS; "p_" + name + ".jww" is 246 to 255 bytes in UTF-8
  for (size_t n = 240; n <= 249; ++n) names.push_back(std::string(n, 'a' + static_cast<char>(n - 240)));
  std::string kanji;
  for (int i = 0; i < 83; ++i) kanji += "図";  // 166 bytes, 249 in UTF-8
  names.push_back(kanji);
  for (size_t i = 0; i < names.size(); ++i) {
    const double x = i * 430.0;
    jwwtest::AddFrame(d, x, 0, 420, 297);
    jwwtest::Add(d, jwwtest::MakeLine(x + 10, 10, x + 100, 10));
    jwwtest::Add(d, jwwtest::MakeText(x + 20, 200, "【名】" + names[i], 9, 0));
  }
  const fs::path p = Dir / "p.jww";
  std::ofstream(p, std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
  SetSetting(LineNameScheme, "2");  // source name, separator, name
  EXPECT_EQ(Run({p.string()}), 0);
  EXPECT_EQ(Stderr, "");
  std::vector<std::string> expected = {"Brenvolt", "Brenvolt.dat", "p.jww"};
  for (const std::string& n : names) {
    const std::string file = "p_" + Utf8(n) + ".jww";
    EXPECT_TRUE(fs::exists(Dir / file)) << file.size();
    expected.push_back(file);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Dir), expected);  // nothing temporary left
}

// Memory that runs out after a drawing was read (here its frames, which
// take more than its lines) ends the run: the end text says so, and standard
// error names the drawing, what happened and the drawings not separated.
TEST_F(BrenvoltProgram, MemoryRunningOutAfterTheLoadIsNamed) {
  if (jwwtest::kSanitized) GTEST_SKIP() << "a sanitized program takes more address space than the limit";
  jww::TJwwData d;
  d.SizeHeaderTables();
  for (int i = 0; i < kManyFrames; ++i) jwwtest::AddFrame(d, (i % 1000) * 11.0, (i / 1000) * 11.0, 10, 10);
  const fs::path big = Dir / "big.jww";
  std::ofstream(big, std::ios::binary) << jwwtest::TJwwBuilder::Drawing(d, 600);
  const std::string plan = Drawing("plan.jww").string();
  AddressLimit = kManyFramesLimit;
  EXPECT_EQ(Run({big.string(), plan, plan}), 1);
  EXPECT_EQ(Stderr, big.string() + Utf8("：変換を中断しました　メモリが足りません\n残りの図面 2 件は変換していません\n"));
  EXPECT_NE(Stdout.find(Utf8("変換を中断しました(エラー)\n")), std::string::npos) << Stdout;
  EXPECT_FALSE(fs::exists(Dir / "0_plan.jww"));
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, TheRunningStatusShowsTheFullPath) {
  Drawing("plan.jww");
  EXPECT_EQ(Run({"plan.jww"}, Dir), 0);
  EXPECT_EQ(Stdout.substr(0, Stdout.find('\n')), Utf8("変換中(1/1) ") + (Dir / "plan.jww").string());
  EXPECT_TRUE(fs::exists(Dir / "0_plan.jww"));
}

TEST_F(BrenvoltProgram, AProgramFolderShiftJisCannotNameHasNoExchangeFile) {
  // The current folder holds an exchange file; the program's folder cannot
  // be named, so it has none.
  const fs::path site = Drawing("site.jww");
  std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "file=" << site.string() << "\r\n";
  fs::create_directory(Dir / "caf\xc3\xa9");
  const fs::path exe = Dir / "caf\xc3\xa9" / "Brenvolt";
  fs::copy_file(Exe, exe);
  EXPECT_EQ(Run({"/G"}, Dir, exe), 1);
  EXPECT_FALSE(fs::exists(Dir / "0_site.jww"));
  EXPECT_EQ(Stderr, Utf8("/G：プログラムのフォルダ名を Shift-JIS で表せないため、JWC_TEMP.TXT を読めません\n") +
                        Utf8("設定を保存できません：プログラムのフォルダ名を Shift-JIS で表せません\n"));
}

TEST_F(BrenvoltProgram, SaysWhereTheOutputsWent) {
  const std::string plan = Drawing("plan.jww").string();
  fs::create_directory(Dir / "Desktop");
  Env = {"HOME=" + Dir.string(), "XDG_CONFIG_HOME=" + (Dir / "none").string()};
  SetSetting(LineSaveToDesktop, "1");  // the desktop
  SetSetting(LineSaveToSourceFolder, "0");
  EXPECT_EQ(Run({plan}), 0);
  EXPECT_NE(Stdout.find(Utf8("保存先：") + (Dir / "Desktop").string() + Utf8("/　保存したファイル：2\n")),
            std::string::npos)
      << Stdout;
  EXPECT_TRUE(fs::exists(Dir / "Desktop" / "0_plan.jww"));

  SetSetting(LineSaveToDesktop, "0");
  SetSetting(LineSaveToFolder, "1");  // a given folder that is missing: beside the drawing
  SetSetting(LineSaveFolder, (Dir / "none").string());
  EXPECT_EQ(Run({plan}), 0);
  EXPECT_NE(Stdout.find(Utf8("保存先：元ファイルのフォルダ　保存したファイル：2\n")), std::string::npos) << Stdout;
}

TEST_F(BrenvoltProgram, PrintingWithoutJwcadIsToldOnceAndNothingIsSearchedFor) {
  // A program under the default Windows name on PATH must not be started.
  fs::create_directory(Dir / "bin");
  const fs::path fake = Dir / "bin" / "C:\\JWW\\Jw_win.exe";
  std::ofstream(fake) << "#!/bin/sh\ntouch '" << (Dir / "printed").string() << "'\n";
  fs::permissions(fake, fs::perms::owner_all);
  Env = {"PATH=" + (Dir / "bin").string() + ":" + std::getenv("PATH")};
  SetSetting(LinePrintAfter, "1");  // print every output
  EXPECT_EQ(Run({Drawing("plan.jww").string()}), 1);  // the outputs are written, the prints asked for are not
  EXPECT_EQ(Stderr, Utf8("印刷できません：Jw_cad（C:\\JWW\\Jw_win.exe）が見つからないか、起動できません\n"));
  usleep(200000);
  EXPECT_FALSE(fs::exists(Dir / "printed"));
}

TEST_F(BrenvoltProgram, SettingsThatCannotBeSavedAreTold) {
  fs::create_directory(Dir / "Brenvolt.dat");  // not writable even by the administrator
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Stderr, (Dir / "Brenvolt.dat").string() + Utf8("：設定を保存できません：その名前はフォルダ、パイプまたは装置です\n"));
}

TEST_F(BrenvoltProgram, AFileSizeLimitFailsTheSavesAndLeavesNothingBehind) {
  const std::string plan = Drawing("plan.jww").string();
  fs::create_directory(Dir / "tmp");
  Env = {"TMPDIR=" + (Dir / "tmp").string()};
  FileSizeLimit = 1024;  // below each output, above the settings and the status lines
  EXPECT_EQ(Run({plan}), 1);
  EXPECT_NE(Stdout.find(Utf8("変換完了(1)　保存失敗:2\n")), std::string::npos) << Stdout;
  // No temporary output, and the private image folder went with the run.
  EXPECT_EQ(Names(Dir), (std::vector<std::string>{"Brenvolt", "Brenvolt.dat", "plan.jww", "tmp"}));
  EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, SettingsThatCannotBeStoredStayAsTheyWere) {
  // The user's folder and naming scheme, longer than a file-size limit that
  // the lines on the terminal stay under.
  SetSetting(LineSaveFolder, "/home/a/" + std::string(2000, 'd'));
  SetSetting(LineNameScheme, "3");
  const std::string mine = Slurp(Dir / "Brenvolt.dat");
  FileSizeLimit = 1024;
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Slurp(Dir / "Brenvolt.dat"), mine);
  EXPECT_EQ(Stderr, (Dir / "Brenvolt.dat").string() + Utf8("：設定を保存できません：File too large\n"));
  EXPECT_EQ(Names(Dir), (std::vector<std::string>{"Brenvolt", "Brenvolt.dat"}));
}

TEST_F(BrenvoltProgram, SettingsLinesEndedByACrAloneAreLines) {
  const std::vector<std::string> mine = {"10", "20", "0", "0", "0", "1", "/out/", "-", "3",
                                         "1",  "7",  "1", "1", "1", "2.5", "1", "1"};
  std::string text;
  for (const std::string& l : mine) text += l + "\r";
  std::ofstream(Dir / "Brenvolt.dat", std::ios::binary) << text;
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Settings(), mine);
}

TEST_F(BrenvoltProgram, SettingsReplaceALinkAndNeverWriteThroughIt) {
  std::ofstream(Dir / "shared.dat", std::ios::binary) << "1\r\n";
  fs::create_symlink(Dir / "shared.dat", Dir / "Brenvolt.dat");
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(Slurp(Dir / "shared.dat"), "1\r\n");
  EXPECT_FALSE(fs::is_symlink(Dir / "Brenvolt.dat"));
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, SlashGSaysWhenJwcTempTxtCannotBeRead) {
  // A pipe would wait for a writer that never comes.
  ASSERT_EQ(mkfifo((Dir / "JWC_TEMP.TXT").c_str(), 0600), 0);
  EXPECT_EQ(Run({"/G"}), 1);
  EXPECT_NE(Stderr.find(Utf8("/G：JWC_TEMP.TXT を読めません（") + (Dir / "JWC_TEMP.TXT").string() + Utf8("）")),
            std::string::npos)
      << Stderr;
  EXPECT_TRUE(fs::is_fifo(Dir / "JWC_TEMP.TXT"));
}

TEST_F(BrenvoltProgram, LinesOfAnyLengthCostLittleMemory) {
  if (jwwtest::kSanitized) GTEST_SKIP() << "a sanitized program takes more address space than the limit";
  // A line of 128 MB (zero bytes, a hole in the file) before the "file="
  // line, and as the settings file, where the program may take 64 MB.
  const std::string site = Drawing("site.jww").string();
  auto sparse = [&](const char* Name, const std::string& Tail) {
    const int f = open((Dir / Name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(f, 0);
    ASSERT_EQ(lseek(f, off_t{128} << 20, SEEK_SET), off_t{128} << 20);
    ASSERT_EQ(write(f, Tail.data(), Tail.size()), static_cast<ssize_t>(Tail.size()));
    close(f);
  };
  sparse("JWC_TEMP.TXT", "\r\nhq\r\nfile=" + site + "\r\n");
  sparse("Brenvolt.dat", "\r\n");
  AddressLimit = 64 << 20;
  EXPECT_EQ(Run({"/G"}), 0);
  EXPECT_NE(Stdout.find(Utf8("保存したファイル：2\n")), std::string::npos) << Stdout;
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, SigtermAndSighupEndTheRunLikeEscInTheirOwnWords) {
  const std::string big = LargeDrawing("big.jww", 200000).string();
  fs::create_directory(Dir / "tmp");
  Env = {"TMPDIR=" + (Dir / "tmp").string()};
  for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    const pid_t pid = Start(std::vector<std::string>(200, big));
    for (int i = 0; i < 2000 && Slurp(Dir / "stdout.txt").find(Utf8("変換中(2/")) == std::string::npos; ++i)
      usleep(5000);
    kill(pid, signal);
    EXPECT_EQ(Finish(pid), 1) << signal;
    EXPECT_NE(Stdout.find(Utf8("変換を中断しました(") + name + ")\n"), std::string::npos) << Stdout;
    // The private image folder went with the run's own cleanup.
    EXPECT_TRUE(fs::is_empty(Dir / "tmp")) << signal;
  }
}

// On a terminal: Ctrl-C and a lone Esc stop the run; an arrow key does not,
// and what is typed during the run is left for the shell.
class BrenvoltTerminal : public BrenvoltProgram {
 protected:
  std::vector<std::string> Command(const std::vector<std::string>& Args) {
    std::vector<std::string> argv{Exe.string()};
    argv.insert(argv.end(), Args.begin(), Args.end());
    return argv;
  }
  /// A shell that runs the program, then reads the line left on the terminal.
  std::vector<std::string> InShell(const std::string& Before, const std::vector<std::string>& Args) {
    std::vector<std::string> argv{"/bin/sh", "-c",
                                  Before + "\"$0\" \"$@\"; echo \"rc=$?\"; IFS= read -r rest; echo \"left=[$rest]\"",
                                  Exe.string()};
    argv.insert(argv.end(), Args.begin(), Args.end());
    return argv;
  }
  // The window's prompt: its one button takes Enter and Esc alike.
  const std::string Prompt = Utf8("変える・押す項目の番号（Enter だけか Esc で「ＯＫ（閉じる）」）> ");
};

TEST_F(BrenvoltTerminal, CtrlCAndALoneEscStopTheRun) {
  const std::string big = LargeDrawing("big.jww", 200000).string();
  std::string legacy;
  std::ifstream("/proc/sys/dev/tty/legacy_tiocsti") >> legacy;
  const bool escRead = legacy != "0" || geteuid() == 0;
  for (const auto& [key, words] : {std::pair<std::string, std::string>{"\x03", "Ctrl-C"}, {"\x1b", "ESC"}}) {
    if (key == "\x1b" && !escRead) continue;  // Esc is not read where no key can be handed back
    jwwtest::TTerminalSession t;
    if (!t.Start(Command(std::vector<std::string>(200, big)))) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(t.WaitFor(Utf8("変換中(1/")));
    t.Type(key);
    EXPECT_EQ(t.Finish(), 1);
    EXPECT_NE(t.Seen.find(Utf8("変換を中断しました(" + words + ")")), std::string::npos) << t.Seen;
  }
}

TEST_F(BrenvoltTerminal, AnArrowKeyNeitherStopsTheRunNorIsSwallowed) {
  // Long enough for the keys to arrive while it runs.
  const std::string big = LargeDrawing("big.jww", 200000).string();
  jwwtest::TTerminalSession t;
  if (!t.Start(InShell("", std::vector<std::string>(50, big)))) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(t.WaitFor(Utf8("変換中(1/")));
  t.Type("\x1b[A");
  ASSERT_TRUE(t.WaitFor(Utf8("変換中(")));
  usleep(300000);
  t.Type("ls\n");
  EXPECT_TRUE(t.WaitFor(Utf8("変換完了(50)"))) << t.Seen;
  EXPECT_TRUE(t.WaitFor("rc=0"));
  EXPECT_TRUE(t.WaitFor("left=[\x1b[Als]")) << t.Seen;
  EXPECT_EQ(t.Finish(), 0);
}

TEST_F(BrenvoltTerminal, AnEscTypedBeforeTheStartDoesNotStopTheRun) {
  const std::string plan = Drawing("plan.jww").string();
  jwwtest::TTerminalSession t;
  if (!t.Start(InShell("sleep 0.5; ", {plan, plan, plan}))) GTEST_SKIP() << "no pseudo-terminal here";
  t.Type("\x1b");
  EXPECT_TRUE(t.WaitFor(Utf8("変換完了(3)"))) << t.Seen;
  EXPECT_TRUE(t.WaitFor("rc=0"));
  t.Type("\n");
  EXPECT_TRUE(t.WaitFor("left=[\x1b]")) << t.Seen;
  EXPECT_EQ(t.Finish(), 0);
}

TEST_F(BrenvoltTerminal, TheQuestionTakesJapaneseAnswers) {
  const fs::path site = Drawing("site.jww");
  std::ofstream(Dir / "JWC_TEMP.TXT", std::ios::binary) << "file=" << site.string() << "\r\n";
  SetSetting(LineConfirmSaved, "1");  // ask before a "/G" run
  const struct {
    std::vector<std::string> answers;  // UTF-8, one per prompt
    bool yes;
  } cases[] = {
      {{Utf8("はい")}, true}, {{"yes"}, true},           {{"Y"}, true},  {{Utf8("いいえ")}, false},
      {{"n"}, false},         {{""}, false},             {{"\x1b"}, false},
      {{"\x1b[A", Utf8("はい")}, true},  // an arrow key answers nothing
      {{"maybe", "no"}, false},
  };
  for (const auto& c : cases) {
    fs::remove(Dir / "0_site.jww");
    jwwtest::TTerminalSession t;
    if (!t.Start(Command({"/G"}))) GTEST_SKIP() << "no pseudo-terminal here";
    for (const std::string& a : c.answers) {
      ASSERT_TRUE(t.WaitFor("> ")) << t.Seen;
      t.Type(a + "\n");
    }
    EXPECT_EQ(t.Finish(), c.yes ? 0 : 1) << c.answers[0];
    EXPECT_EQ(fs::exists(Dir / "0_site.jww"), c.yes) << c.answers[0];
    EXPECT_EQ(t.Seen.find("(&"), std::string::npos) << t.Seen;
  }
}

TEST_F(BrenvoltTerminal, TheWindowOffersOnlyItsButtonAndSaysWhenANumberIsNotThere) {
  jwwtest::TTerminalSession t;
  if (!t.Start(Command({}))) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(t.WaitFor(Prompt)) << t.Seen;
  for (const char* typed : {"18", "0", "x"}) {
    t.Type(std::string(typed) + "\n");
    const std::string said = typed + Utf8("：その番号の項目はありません（番号は 1～17）。");
    ASSERT_TRUE(t.WaitFor(said)) << t.Seen;
    ASSERT_TRUE(t.WaitFor(Prompt)) << t.Seen;
    // Said right above the prompt: the window is not shown again.
    const size_t at = t.Seen.rfind(said);
    EXPECT_EQ(t.Seen.substr(at, t.Seen.find(Prompt, at) - at).find("== "), std::string::npos) << t.Seen;
  }
  t.Type("\x1b\n");  // Esc presses "ＯＫ（閉じる）", which saves the settings
  EXPECT_EQ(t.Finish(), 0);
  EXPECT_EQ(t.Seen.find(Utf8("キャンセル")), std::string::npos) << t.Seen;
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltTerminal, TheFolderChooserAsksForAFolderPath) {
  fs::create_directory(Dir / "out");
  jwwtest::TTerminalSession t;
  if (!t.Start(Command({}))) GTEST_SKIP() << "no pseudo-terminal here";
  // (6) is Button1 "参照", (17) Button2, which closes the window.
  for (const std::string& folder : {(Dir / "caf\xc3\xa9").string(), (Dir / "missing").string(), (Dir / "out").string()}) {
    ASSERT_TRUE(t.WaitFor(Prompt)) << t.Seen;
    t.Type("6\n");
    ASSERT_TRUE(t.WaitFor(Utf8("フォルダを選ぶ画面は Windows 版のウィンドウにあります")));
    ASSERT_TRUE(t.WaitFor(Utf8("フォルダ> ")));
    t.Type(folder + "\n");
  }
  ASSERT_TRUE(t.WaitFor(Prompt));
  t.Type("17\n");
  EXPECT_EQ(t.Finish(), 0);
  EXPECT_NE(t.Seen.find(Utf8("Shift-JIS で表せない文字があるため使えません")), std::string::npos) << t.Seen;
  EXPECT_NE(t.Seen.find((Dir / "missing").string() + Utf8("：フォルダがありません")), std::string::npos) << t.Seen;
  EXPECT_EQ(Settings()[LineSaveFolder - 1], (Dir / "out").string() + "/");
}

}  // namespace
}  // namespace separator
