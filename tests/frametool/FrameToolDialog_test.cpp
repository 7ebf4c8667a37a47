// Covers src/frametool/FrameToolWindow.cpp and FrameToolSettings.cpp.
// The settings dialog as the user meets it: Kalvoring started without a run
// mode under the scripted backend, the controls changed as a user would, and
// the settings file compared after OK, Cancel or the close box.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frametool/FrameToolWindow.h"
#include "frametool/Kalvoring.h"
#include "support/ExchangeText.h"
#include "support/TestFiles.h"
#include "vcl/TestBackend.h"

namespace frametool {
namespace {

using jwwtest::Crlf;

// The form under test is the application's main form, reached through the running backend.
TForm1& Form() { return static_cast<TForm1&>(*vcl::Application().MainForm()); }

class FrameToolDialog : public ::testing::Test {
 protected:
  // The tests put Kalvoring.dat and JWC_TEMP.TXT in Dir and expect the program to find them there,
  // beside ExePath.
  void SetUp() override { Backend.ExePath = Dir.File("Kalvoring.exe"); }

  /// Starts the program; Action runs once the dialog is open.
  void Run(std::vector<std::string> Args, std::function<void(TForm1&)> Action) {
    Backend.Args = std::move(Args);
    // The event is queued before the backend scope opens. Every action below ends the dialog by a
    // button, a key or Close.
    Backend.QueueEvent([Action] { Action(Form()); });
    vcl::TScopedBackend scope(Backend);
    // KalvoringMain returns 0 for every dialog run here, whether the dialog closes with OK or with
    // Cancel.
    EXPECT_EQ(KalvoringMain(), 0);
  }

  // A missing file gives nullopt, which keeps "no file" apart from an empty file.
  std::optional<std::string> Settings() const {
    if (!jwwtest::PathExists(Dir.File("Kalvoring.dat"))) return std::nullopt;
    return jwwtest::ReadFileBytes(Dir.File("Kalvoring.dat"));
  }

  jwwtest::TTempDir Dir;
  vcl::TTestBackend Backend;
};

// With no file, the dialog opens at 100,100 with paper 0, base 0 and sizes 5, 5, 0. Paper 12 and
// base -1 fall back to 0, and the missing size lines keep their defaults.
TEST_F(FrameToolDialog, OpensWithTheSettings) {
  const struct {
    const char* name;
    const char* settings;  // nullptr for no file
    int left, top, paper, base;
    const char *width, *height, *gap;
  } cases[] = {
      {"no file", nullptr, 100, 100, 0, 0, "5", "5", "0"},
      {"a whole file", "20\r\n30\r\n9\r\n8\r\n2.5\r\n1000\r\n-0.09\r\n", 20, 30, 9, 8, "2.5", "1000", "-0.09"},
      {"indices out of range", "20\r\n30\r\n12\r\n-1\r\n", 20, 30, 0, 0, "5", "5", "0"},
  };
  // Dir is not cleared between cases, so a settings file written for one case is still there for
  // the later ones.
  for (const auto& c : cases) {
    if (c.settings) {
      ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("Kalvoring.dat"), c.settings));
    }
    Run({}, [&c](TForm1& f) {
      EXPECT_TRUE(f.Showing()) << c.name;
      EXPECT_EQ(f.Left, c.left) << c.name;
      EXPECT_EQ(f.Top, c.top) << c.name;
      EXPECT_EQ(f.ComboBox1.ItemIndex(), c.paper) << c.name;
      EXPECT_EQ(f.RadioGroup1.ItemIndex(), c.base) << c.name;
      EXPECT_EQ(f.Edit1.Text(), c.width) << c.name;
      EXPECT_EQ(f.Edit2.Text(), c.height) << c.name;
      EXPECT_EQ(f.Edit3.Text(), c.gap) << c.name;
      // Cancel closes each case, so the file under test is only read.
      f.Button2.Click();
    });
  }
}

TEST_F(FrameToolDialog, OkSavesWhatTheUserSetAndCancelNothing) {
  // The file is rewritten before every case, so each case starts from these same seven lines.
  const std::string before = Crlf({"20", "30", "3", "4", "5", "5", "0"});
  const struct {
    const char* name;
    std::function<void(TForm1&)> action;
    std::optional<std::string> saved;  // nullopt: the file as it was
  } cases[] = {
      {"OK unchanged", [](TForm1& f) { f.Button1.Click(); }, before},
      {"OK with new choices and a move",
       [](TForm1& f) {
         // Values are normalised or limited on save: "2.50" is saved as 2.5, 1500 as 1000, and a
         // gap of -1 as -0.09. The saved position is the new one, 300,200.
         f.MoveTo(300, 200);
         f.ComboBox1.SetItemIndex(9);
         f.RadioGroup1.SetItemIndex(8);
         f.Edit1.UserSetText("2.50");
         f.Edit2.UserSetText("1500");
         f.Edit3.UserSetText("-1");
         f.Button1.Click();
       },
       Crlf({"300", "200", "9", "8", "2.5", "1000", "-0.09"})},
      {"OK with sizes below the limits",
       [](TForm1& f) {
         // A width of 0.05 and a height that is not a number are both saved as 0.1. A gap of -0.09
         // is kept as it is.
         f.Edit1.UserSetText("0.05");
         f.Edit2.UserSetText("abc");
         f.Edit3.UserSetText("-0.09");
         f.Button1.Click();
       },
       Crlf({"20", "30", "3", "4", "0.1", "0.1", "-0.09"})},
      {"OK with empty sizes",
       [](TForm1& f) {
         // Empty sizes are saved as 0.1, and an empty gap as 0.
         f.Edit1.UserSetText("");
         f.Edit2.UserSetText("");
         f.Edit3.UserSetText("");
         f.Button1.Click();
       },
       Crlf({"20", "30", "3", "4", "0.1", "0.1", "0"})},
      {"Enter is OK",
       [](TForm1& f) {
         f.ComboBox1.SetItemIndex(1);
         // 0x0D is the Enter key code; it saves like OK, here with paper 1.
         f.DialogKey(0x0D);
       },
       Crlf({"20", "30", "1", "4", "5", "5", "0"})},
      {"Cancel after a change",
       [](TForm1& f) {
         f.ComboBox1.SetItemIndex(1);
         f.Button2.Click();
       },
       std::nullopt},
      {"Esc is Cancel",
       [](TForm1& f) {
         f.Edit1.UserSetText("9");
         // 0x1B is the Esc key code; the edit is dropped and the file stays as it was.
         f.DialogKey(0x1B);
       },
       std::nullopt},
      {"the close box saves nothing",
       [](TForm1& f) {
         f.RadioGroup1.SetItemIndex(0);
         f.Close();
       },
       std::nullopt},
  };
  // The exchange file gets a small content of its own, and each case checks that it is still
  // unchanged afterwards.
  const std::string temp = Crlf({"lg0", "ly0", "hp1 0 0"});
  for (const auto& c : cases) {
    ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("Kalvoring.dat"), before));
    ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("JWC_TEMP.TXT"), temp));
    Run({}, c.action);
    // nullopt in a case stands for the file as it was before the run.
    EXPECT_EQ(Settings(), c.saved.value_or(before)) << c.name;
    // The dialog never answers Jw_cad.
    EXPECT_EQ(jwwtest::ReadFileBytes(Dir.File("JWC_TEMP.TXT")), temp) << c.name;
  }
}

// No argument, or "7", keeps the window normal. "0", "-3" and "abc" all minimise it.
TEST_F(FrameToolDialog, WindowStateFollowsTheFirstArgument) {
  const struct {
    std::vector<std::string> args;
    vcl::TWindowState state;
  } cases[] = {
      {{}, vcl::TWindowState::wsNormal},
      {{"7"}, vcl::TWindowState::wsNormal},
      {{"0"}, vcl::TWindowState::wsMinimized},
      {{"-3"}, vcl::TWindowState::wsMinimized},
      {{"abc"}, vcl::TWindowState::wsMinimized},
  };
  for (const auto& c : cases) {
    Run(c.args, [&c](TForm1& f) {
      EXPECT_TRUE(f.Showing());
      EXPECT_EQ(f.WindowState(), c.state) << (c.args.empty() ? "none" : c.args[0]);
      f.Button2.Click();
    });
  }
  // Every run ended with Cancel and no file existed beforehand, so none may exist now.
  EXPECT_FALSE(jwwtest::PathExists(Dir.File("Kalvoring.dat")));
}

// A form shown again runs on what it reads then, nothing of the first run
// left in its commands or its frames.
TEST_F(FrameToolDialog, AFormShownAgainStartsAfresh) {
  // These lines are the four sides of an 1189 by 841 rectangle, from y = 0 down to y = -841,
  // framed by layer settings and a point line.
  const std::vector<std::string> frame = {"lg0", "ly0", jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine,
                                          jwwtest::FrameWidthLine, "0 -841 1189 -841", "1189 -841 1189 0",
                                          "1189 0 0 0", "0 0 0 -841", "hp1 0 0"};
  for (const char* mode : {"1", "6"}) {
    Backend.Args = {mode};
    vcl::TScopedBackend scope(Backend);
    // The form is created once and shown twice. Each Show reads the exchange file, which is
    // rewritten before each showing.
    vcl::Application().Initialize();
    TForm1 f;
    vcl::Application().CreateForm(f);
    std::string written[2];
    for (std::string& w : written) {
      ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("JWC_TEMP.TXT"), Crlf(frame)));
      f.Show();
      w = jwwtest::ReadFileBytes(Dir.File("JWC_TEMP.TXT"));
    }
    // The first showing must change the file, and the second must write the same bytes as the
    // first.
    EXPECT_NE(written[0], Crlf(frame)) << mode;
    EXPECT_EQ(written[1], written[0]) << mode;
  }
}

TEST_F(FrameToolDialog, OkOnAFullDiskKeepsTheOldFile) {
  ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("Kalvoring.dat"), Crlf({"20", "30", "3", "4", "5", "5", "0"})));
  Run({}, [](TForm1& f) {
    f.ComboBox1.SetItemIndex(5);
    // The file size limit of 10 is in force only around the click. The save cannot complete, and
    // the file must keep its old seven lines.
    jwwtest::TFileSizeLimit full(10);
    f.Button1.Click();
  });
  EXPECT_EQ(Settings(), Crlf({"20", "30", "3", "4", "5", "5", "0"}));
}

}  // namespace
}  // namespace frametool
