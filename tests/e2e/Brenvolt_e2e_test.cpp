// The built Brenvolt program run as a user runs it on Linux: a copy beside
// its own settings and "JWC_TEMP.TXT", drawings on its command line, stdin
// not a terminal, status lines on stdout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "jww/jwwunit.h"
#include "support/JwwBuilder.h"
#include "vcl/Encoding.h"

extern char** environ;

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

class BrenvoltProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/brenvolte2eXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    Exe = Dir / "Brenvolt";
    fs::copy_file(BRENVOLT_EXE, Exe);
  }
  void TearDown() override { fs::remove_all(Dir); }

  /// Runs the copy with Args (UTF-8) and stdin from /dev/null; its exit code.
  int Run(const std::vector<std::string>& Args) {
    std::vector<std::string> argv{Exe.string()};
    argv.insert(argv.end(), Args.begin(), Args.end());
    std::vector<char*> p;
    for (std::string& a : argv) p.push_back(a.data());
    p.push_back(nullptr);
    const std::string out = (Dir / "stdout.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, Exe.c_str(), &actions, nullptr, p.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    Stdout = Slurp(out);
    fs::remove(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  /// A drawing of two A3 frames side by side, one line in each, the second
  /// named "B".
  fs::path Drawing(const std::string& Utf8Name) {
    jww::TJwwData d;
    jwwtest::SizeHeaderTables(d);
    for (double x0 : {0.0, 430.0}) {
      const double c[4][4] = {{x0, 0, x0 + 420, 0}, {x0 + 420, 0, x0 + 420, 297}, {x0 + 420, 297, x0, 297}, {x0, 297, x0, 0}};
      for (const auto& s : c) jwwtest::AddLine(d, jwwtest::MakeLine(s[0], s[1], s[2], s[3], 9, 19, 200));
      jwwtest::AddLine(d, jwwtest::MakeLine(x0 + 10, 10, x0 + 100, 10));
    }
    jwwtest::AddText(d, jwwtest::MakeText(440, 200, "【名】B", 9, 0));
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

  fs::path Dir, Exe;
  std::string Stdout;
};

TEST_F(BrenvoltProgram, WithoutArgumentsSaysSoAndSavesItsSettings) {
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(Stdout.find("Windows build"), std::string::npos) << Stdout;
  EXPECT_EQ(std::count(Stdout.begin(), Stdout.end(), '\n'), 1);
  EXPECT_EQ(Settings().size(), 17u);
}

TEST_F(BrenvoltProgram, SeparatesTheDrawingsOfItsCommandLine) {
  const fs::path plan = Drawing("\xe5\x9b\xb3\xe9\x9d\xa2.jww");  // "図面.jww"
  std::ofstream(Dir / "notes.txt") << "x";
  EXPECT_EQ(Run({plan.string(), (Dir / "notes.txt").string()}), 0);
  EXPECT_EQ(Stdout, Utf8("変換中(1/1) ") + plan.string() + "\n" + Utf8("変換完了(1)") + "\n");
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
  EXPECT_TRUE(fs::exists(Dir / "0_site.jww"));

  fs::remove(Dir / "0_site.jww");
  fs::remove(Dir / "1_site.jww");
  std::vector<std::string> s = Settings();
  ASSERT_EQ(s.size(), 17u);
  s[15] = "1";  // ask before a "/G" run
  std::ofstream settings(Dir / "Brenvolt.dat", std::ios::binary);
  for (const std::string& l : s) settings << l << "\r\n";
  settings.close();
  EXPECT_EQ(Run({"/G"}), 0);
  EXPECT_NE(Stdout.find(Utf8("上書き保存を行いましたか？")), std::string::npos) << Stdout;
  EXPECT_NE(Stdout.find(Utf8("実行を中止しました。")), std::string::npos) << Stdout;
  EXPECT_FALSE(fs::exists(Dir / "0_site.jww"));
  EXPECT_EQ(Settings()[15], "1");
}

}  // namespace
