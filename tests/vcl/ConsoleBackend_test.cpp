// The Linux backend: status lines, questions without a terminal, the XDG
// folders and starting programs from an argument list.
#include "vcl/ConsoleBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TestFiles.h"
#include "vcl/Encoding.h"
#include "vcl/TestBackend.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

// Points HOME at a fresh temporary folder and clears XDG_CONFIG_HOME, so the backend looks for its
// folders there; both variables are saved first and restored after each test.
class ConsoleBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* old = std::getenv(v);
      // nullopt records an unset variable, so TearDown unsets it again rather than setting it to
      // an empty string.
      Saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("HOME", Dir.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : Saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  jwwtest::TTempDir Temp;
  // Temp is declared before Dir, so the folder exists when Dir is computed; the trailing '/' is
  // cut so that Dir + "/Desktop" has one separator.
  std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
  char Arg0[16] = "prog";
  char Arg1[16] = "\xe5\x9b\xb3.jww";  // "図.jww" in UTF-8
  // The list ends with a null pointer after its two entries, as a real argv does, and its strings
  // are writable arrays.
  char* Argv[3] = {Arg0, Arg1, nullptr};
  TConsoleBackend Backend{2, Argv, false};
};

TEST_F(ConsoleBackendTest, ArgumentsAndStatusLinesAreConverted) {
  // Arguments leaves out argv[0], so only the file name comes back.
  EXPECT_EQ(Backend.Arguments(), std::vector<std::string>{"図.jww"});
  EXPECT_FALSE(Backend.ProgramFilePath().empty());
  TForm f("Form1");
  TStatusBar s(&f, "StatusBar1");
  TScopedBackend scope(Backend);
  testing::internal::CaptureStdout();
  s.SetSimpleText("変換完了(2)");
  s.SetSimpleText("");
  // Only one line is captured: the empty text set second prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xe5\xa4\x89\xe6\x8f\x9b\xe5\xae\x8c\xe4\xba\x86(2)\n");
}

TEST_F(ConsoleBackendTest, QuestionWithoutTerminalIsAnsweredNo) {
  testing::internal::CaptureStdout();
  // With no terminal to read an answer from, a confirmation gets mrNo; a box offering only OK gets
  // mrOk.
  EXPECT_EQ(Backend.MessageDlg("a\r\nb", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrNo);
  EXPECT_EQ(Backend.MessageDlg("done", TMsgDlgType::mtInformation, mbOK), mrOk);
  const std::string out = testing::internal::GetCapturedStdout();
  // The CR LF inside the message is printed as a plain newline.
  EXPECT_NE(out.find("a\nb\n"), std::string::npos) << out;
  EXPECT_NE(out.find("done\n"), std::string::npos) << out;
}

TEST_F(ConsoleBackendTest, SpecialFoldersAreTheXdgFolders) {
  std::string path;
  // With no user-dirs.dirs, the desktop is ~/Desktop, returned only once that folder exists.
  EXPECT_FALSE(Backend.SpecialFolderPath(CSIDL_DESKTOPDIRECTORY, path));  // ~/Desktop missing
  fs::create_directory(Dir + "/Desktop");
  ASSERT_TRUE(Backend.SpecialFolderPath(CSIDL_DESKTOPDIRECTORY, path));
  EXPECT_EQ(path, Dir + "/Desktop");

  fs::create_directories(Dir + "/.config");
  fs::create_directories(Dir + "/\xe6\x9b\xb8\xe9\xa1\x9e");  // "書類" in UTF-8
  // The entries name folders under $HOME; the desktop entry names a folder that is never made.
  std::ofstream(Dir + "/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/none\"\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/\xe6\x9b\xb8\xe9\xa1\x9e\"\n";
  EXPECT_FALSE(Backend.SpecialFolderPath(CSIDL_DESKTOPDIRECTORY, path));  // configured but missing
  ASSERT_TRUE(Backend.SpecialFolderPath(CSIDL_PERSONAL, path));
  EXPECT_EQ(path, Dir + "/書類");
  // An unknown folder number returns false.
  EXPECT_FALSE(Backend.SpecialFolderPath(0x1234, path));
}

TEST_F(ConsoleBackendTest, ProgramsStartFromAnArgumentListNeverThroughAShell) {
  // The name holds a space, a semicolon and a command substitution; a shell would split it and run
  // the touches, making files named hacked.
  const std::string made = Dir + "/a b;touch hacked $(touch hacked2)";
  // The program path in quotes, the parameters as a Windows command line.
  ASSERT_TRUE(Backend.ShellExecute(nullptr, "OPEN", "\"/usr/bin/touch\"", "\"" + made + "\"",
                                   "", 5));
  // The quoted path is one argument, and nothing in it is run.
  for (int i = 0; i < 200 && !fs::exists(made); ++i) usleep(10000);
  // The program starts without being waited for, so the loop above polls up to 200 times 10 ms for
  // the file.
  EXPECT_TRUE(fs::exists(made));
  // Exactly one entry in Dir shows that nothing inside the name ran.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);

  ASSERT_TRUE(Backend.ShellExecute(nullptr, "open", "touch", "rel.txt", Dir, 5));  // PATH search, working folder
  for (int i = 0; i < 200 && !fs::exists(Dir + "/rel.txt"); ++i) usleep(10000);
  EXPECT_TRUE(fs::exists(Dir + "/rel.txt"));

  // A Windows program path fails here, as do a missing working folder and any verb other than
  // open, which is matched in either case.
  EXPECT_FALSE(Backend.ShellExecute(nullptr, "OPEN", "\"C:\\JWW\\Jw_win.exe\"", "/p \"x.jww\"", "", 5));
  EXPECT_FALSE(Backend.ShellExecute(nullptr, "OPEN", "touch", "x", Dir + "/missing", 5));
  EXPECT_FALSE(Backend.ShellExecute(nullptr, "PRINT", "touch", "x", "", 5));
}

TEST_F(ConsoleBackendTest, PrivateFolderIsNewAndTheUsersAlone) {
  std::string a, b;
  ASSERT_TRUE(CreatePrivateFolder("Brenvolt-", a));
  ASSERT_TRUE(CreatePrivateFolder("Brenvolt-", b));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.back(), '/');
  // The mode is exactly owner read, write and execute, with nothing for group or others.
  EXPECT_EQ(fs::status(a).permissions() & fs::perms::all, fs::perms::owner_all);
  std::ofstream(a + "img.bmp") << "x";
  // Removal succeeds with a file still inside, so it takes the contents too.
  EXPECT_TRUE(RemovePrivateFolder(a));
  EXPECT_TRUE(RemovePrivateFolder(b));
  EXPECT_FALSE(fs::exists(a));

  // Beside other files: hidden there, and just as private.
  std::string c;
  ASSERT_TRUE(CreatePrivateFolderIn(Dir + "/", "Brenvolt-", c));
  EXPECT_EQ(ExtractFilePath(c.substr(0, c.size() - 1)), Dir + "/");
  // The name begins with a dot before the prefix, which hides it in listings; 10 is the length of
  // ".Brenvolt-".
  EXPECT_EQ(ExtractFileName(c.substr(0, c.size() - 1)).substr(0, 10), ".Brenvolt-");
  EXPECT_EQ(fs::status(c).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(RemovePrivateFolder(c));
  // A missing parent fails the creation instead of making the parents.
  EXPECT_FALSE(CreatePrivateFolderIn(Dir + "/missing/", "Brenvolt-", c));
}

}  // namespace
}  // namespace vcl
