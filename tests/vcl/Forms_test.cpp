// Forms and controls (Forms.cpp, Controls.cpp) and the platform calls handed
// to the backend (Backend.cpp), driven through the scripted backend
// (TestBackend-testbackend.cpp).
#include <gtest/gtest.h>

#include <cstring>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/KeyState.h"
#include "vcl/Registry.h"
#include "vcl/Shell.h"
#include "vcl/TestBackend.h"

namespace vcl {
namespace {

// A group box holding two radio buttons and the default button, and a third radio button and the
// cancel button straight on the form; members are built in declaration order, which gives the
// creation and tab order the tests check.
struct TSmallForm : TForm {
  TSmallForm()
      : TForm("Form1"),
        Group(this, "GroupBox1"),
        R1(&Group, "RadioButton1"),
        R2(&Group, "RadioButton2"),
        R3(this, "RadioButton3"),
        Ok(&Group, "Button1"),
        Quit(this, "Button2"),
        Status(this, "StatusBar1") {
    Ok.Default = true;
    Quit.Cancel = true;
    // OkClicks counts the Return presses that reach the default button.
    Ok.OnClick = [this](TObject*) { ++OkClicks; };
    // Escape reaches Quit as the cancel button, whose Close goes through OnCloseQuery like any
    // other close.
    Quit.OnClick = [this](TObject*) { Close(); };
  }
  TGroupBox Group;
  TRadioButton R1, R2, R3;
  TButton Ok, Quit;
  TStatusBar Status;
  int OkClicks = 0;
};

class FormsTest : public ::testing::Test {
 protected:
  // Application() is reinitialized before each test so no state from an earlier run carries over.
  void SetUp() override { Application().Initialize(); }
  TTestBackend Backend;
  // Declared after Backend, Scope is destroyed first, so the backend is unset before it goes away.
  TScopedBackend Scope{Backend};
};

TEST_F(FormsTest, CloseInsideShowEndsTheProgramWithoutShowingTheWindow) {
  TSmallForm f;
  std::vector<std::string> order;
  f.OnShow = [&](TObject*) {
    order.push_back("show");
    f.Close();
    order.push_back("after close");
  };
  f.OnCloseQuery = [&](TObject*, bool&) { order.push_back("query"); };
  f.OnClose = [&](TObject*, TCloseAction&) { order.push_back("close"); };
  Application().CreateForm(f);
  Application().Run();
  // Close inside OnShow runs the query and close handlers before it returns; the backend is never
  // asked to show the window, and the application ends.
  EXPECT_EQ(order, (std::vector<std::string>{"show", "query", "close", "after close"}));
  EXPECT_TRUE(Backend.FormsShown.empty());
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormsTest, RefusedCloseKeepsTheFormAndQueuedEventsRunInTheLoop) {
  TSmallForm f;
  bool allow = false;
  int closes = 0;
  f.OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  f.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  Application().CreateForm(f);
  Backend.QueuePress(VK_ESCAPE);   // the cancel button: refused
  Backend.QueuePress(VK_RETURN);   // the default button inside the group box
  // A queued event runs between the presses around it, so the second Escape meets an allowed
  // close.
  Backend.QueueEvent([&] { allow = true; });
  Backend.QueuePress(VK_ESCAPE);   // now it closes
  // Anything queued after the closing press must be dropped once the main form has closed.
  Backend.QueueEvent([&] { ADD_FAILURE() << "ran after the close"; });
  Application().Run();
  // Only Return clicked Ok, and the refused Escape never reached OnClose, so it ran once.
  EXPECT_EQ(f.OkClicks, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Backend.FormsShown.size(), 1u);
  EXPECT_EQ(Backend.FormsClosed.size(), 1u);
  EXPECT_FALSE(Backend.LeftOpen);
}

TEST_F(FormsTest, IdleFormIsClosedWhenTheScriptRunsOut) {
  TSmallForm f;
  bool can = false;
  f.OnCloseQuery = [&](TObject*, bool& c) { c = can; };
  Application().CreateForm(f);
  Application().Run();
  EXPECT_TRUE(Backend.LeftOpen);  // refused: the loop gives up instead of hanging
  can = true;
  // The backend keeps LeftOpen from the first run, so it is cleared by hand before the second.
  Backend.LeftOpen = false;
  Application().Initialize();
  Application().CreateForm(f);
  // Outside Run, Close now succeeds at once and the form stops showing.
  f.Close();
  EXPECT_FALSE(f.Showing());
}

TEST_F(FormsTest, RadioButtonsOfOneParentFormOneGroup) {
  TSmallForm f;
  f.R1.SetChecked(true);
  f.R3.SetChecked(true);  // another parent: R1 stays
  EXPECT_TRUE(f.R1.Checked());
  f.R2.SetChecked(true);
  // Checking R2 clears R1 because both have the group box as parent.
  EXPECT_FALSE(f.R1.Checked());
  EXPECT_TRUE(f.R2.Checked());
  EXPECT_TRUE(f.R3.Checked());
  f.R2.SetChecked(false);  // clearing one touches no other
  EXPECT_FALSE(f.R1.Checked());
  EXPECT_FALSE(f.R2.Checked());
  EXPECT_TRUE(f.R3.Checked());
}

TEST_F(FormsTest, ControlValues) {
  TSmallForm f;
  TEdit e(&f, "Edit1");
  e.MaxLength = 4;
  // MaxLength counts bytes of typed text: six typed bytes keep four.
  e.UserSetText("abcdef");
  EXPECT_EQ(e.Text(), "abcd");
  e.UserSetText("abcあ");  // the two-byte character does not fit whole
  EXPECT_EQ(e.Text(), "abc");
  e.SetText("program text is not cut");
  EXPECT_EQ(e.Text(), "program text is not cut");

  TComboBox c(&f, "ComboBox1");
  c.Items = {"a", "b"};
  c.SetItemIndex(1);
  EXPECT_EQ(c.ItemIndex(), 1);
  c.SetItemIndex(2);
  // An index past the last item gives -1 instead of keeping the old selection.
  EXPECT_EQ(c.ItemIndex(), -1);
  TRadioGroup g(&f, "RadioGroup1");
  g.Items = {"x"};
  g.SetItemIndex(-5);
  // A negative index other than -1 also gives -1.
  EXPECT_EQ(g.ItemIndex(), -1);

  f.Status.SetSimpleText("変換中");
  EXPECT_EQ(Backend.StatusTexts, std::vector<std::string>{"変換中"});
  // The tab order is the order of creation, nested in group boxes.
  ASSERT_EQ(f.Controls().size(), 7u);
  EXPECT_EQ(f.Controls()[0]->Name, "GroupBox1");
  EXPECT_EQ(f.Group.Controls()[2]->Name, "Button1");
}

TEST_F(FormsTest, DroppedFilesReachTheHandlerOnlyWhenAccepted) {
  TSmallForm f;
  std::vector<std::string> got;
  unsigned count = 0;
  HDROP handle = 0;
  f.SetMessageHandler(WM_DROPFILES, [&](TMessage& m) {
    handle = m.WParam;
    // 0xFFFFFFFF as the index asks for the number of dropped files instead of a name.
    count = DragQueryFile(handle, 0xFFFFFFFFu, nullptr, 0);
    // The loop runs one past the last index to check that a query beyond the names returns 0.
    for (unsigned i = 0; i <= count; ++i) {
      char buffer[8];
      // The buffer is filled with 'x' first, so the check below proves a terminator was written.
      std::memset(buffer, 'x', sizeof buffer);
      // A buffer of 8 takes at most 7 characters and the terminator, which is why the long name
      // comes back as its first 7.
      const unsigned n = DragQueryFile(handle, i, buffer, sizeof buffer);
      if (i == count) {
        EXPECT_EQ(n, 0u);  // beyond the last name
      } else {
        EXPECT_EQ(buffer[n], '\0');
        got.emplace_back(buffer, n);
      }
    }
    DragFinish(handle);
  });
  EXPECT_EQ(Backend.Drop(f, {"a.jww"}), 0u);  // not accepted yet
  DragAcceptFiles(f, true);
  Backend.Drop(f, {"a.jww", "a-long-name.jww"});
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(got, (std::vector<std::string>{"a.jww", "a-long-"}));  // cut to the buffer
  // The handler's DragFinish reached the backend for the one handle it was given.
  EXPECT_EQ(Backend.FinishedDrops, std::vector<HDROP>{handle});
  EXPECT_EQ(DragQueryFile(handle, 0xFFFFFFFFu, nullptr, 0), 0u);  // released
}

TEST_F(FormsTest, PlatformCallsGoToTheBackend) {
  Backend.ExePath = "/opt/x/Prog.exe";
  Backend.Args = {"a", "/G"};
  // ParamCount leaves out the program path, which ParamStr(0) returns; an index past the last
  // gives an empty string.
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(0), "/opt/x/Prog.exe");
  EXPECT_EQ(ParamStr(2), "/G");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(Application().ExeName(), "/opt/x/Prog.exe");

  // The key is root, path and value name; the empty name is the key's default value.
  Backend.RegistryValues[{HKEY_CLASSES_ROOT, "K\\open", ""}] = "C:\\P.exe %1";
  TRegistry reg;
  std::string value = "stale";
  // A failed read empties the output instead of leaving the stale value.
  EXPECT_FALSE(reg.ReadString("", value));  // no key open
  EXPECT_EQ(value, "");
  // Until RootKey is set to HKEY_CLASSES_ROOT the key is not found.
  EXPECT_FALSE(reg.OpenKeyReadOnly("K\\open"));  // wrong root
  reg.RootKey = HKEY_CLASSES_ROOT;
  ASSERT_TRUE(reg.OpenKeyReadOnly("K\\open"));
  EXPECT_TRUE(reg.ReadString("", value));
  EXPECT_EQ(value, "C:\\P.exe %1");
  EXPECT_FALSE(reg.ReadString("other", value));

  Backend.Answers = {mrYes};
  EXPECT_EQ(MessageDlg("q", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrYes);
  EXPECT_EQ(MessageDlg("q", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrNo);  // script ran out
  // With only OK offered, OK is the answer even with the script used up.
  EXPECT_EQ(MessageDlg("i", TMsgDlgType::mtInformation, mbOK), mrOk);
  // Every box is recorded, answered from the script or not.
  ASSERT_EQ(Backend.MessageBoxes.size(), 3u);
  EXPECT_EQ(MsgDlgCaption(TMsgDlgType::mtConfirmation), "確認");
  EXPECT_EQ(MsgDlgCaption(TMsgDlgType::mtInformation), "情報");
  EXPECT_EQ(MsgDlgButtonCaption(mbYes), "はい(&Y)");
  EXPECT_EQ(MsgDlgButtonCaption(mbNo), "いいえ(&N)");

  std::string path = "stale";
  // With no folder set in the backend the call fails and clears path.
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, CSIDL_PERSONAL, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  Backend.SetKeyDown(VK_ESCAPE, true);
  // A key held down gives a negative value, the high bit set.
  EXPECT_LT(GetAsyncKeyState(VK_ESCAPE), 0);

  TSaveDialog d;
  // nullopt scripts a cancelled dialog; once the list is used up, Execute keeps returning false.
  Backend.SaveDialogResults = {std::string("/x/y/z.jww"), std::nullopt};
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName, "/x/y/z.jww");
  EXPECT_FALSE(d.Execute());
  EXPECT_FALSE(d.Execute());
}

// Without a backend, controls still keep their own state while each platform call gives its empty
// or refusing answer.
TEST(NoBackend, ControlsKeepStateAndPlatformCallsSayNo) {
  // This holds only if every fixture's scope has unset its backend when it went.
  ASSERT_EQ(CurrentBackend(), nullptr);
  TForm f("Form1");
  TStatusBar s(&f, "StatusBar1");
  s.SetSimpleText("x");
  EXPECT_EQ(s.SimpleText(), "x");
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(MessageDlg("q", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrNone);
  EXPECT_FALSE(ShellExecute(nullptr, "OPEN", "x", "", "", SW_SHOW));
}

}  // namespace
}  // namespace vcl
