// The backend of the Windows build: real windows and controls of the Win32
// API, its message loop, dialogs, drops, registry, shell and key state.
//
// Every text is Shift-JIS inside the programs and is converted explicitly
// from and to code page 932 where it meets the wide-character API, so the
// windows show Japanese and Japanese file names work whatever code page the
// system runs under.
//
// A form gets its window when it is first needed (shown, or made a drop
// target), built from the state of its controls at that moment; afterwards
// the backend follows every change the program makes, and writes the user's
// input back into the controls.
//
// The problem lines that the Linux build prints on standard error are kept
// for the run and shown in one box when it ends (see TRunReport): after a
// drop onto a form has been handled, and as the program ends. Such a box is
// owned by the main form while that is on the screen, else by no window; it
// comes to the front, above every window, so that a run started from another
// program (Jw_cad) is not seen to end in silence.
//
// Test hooks, read from the environment; nothing else reads these variables:
// - VCL_TEST_SHOWN_SIGNAL names a file: the main form creates that file once
//   it is on the screen and painted, and closes itself through the normal
//   close path (as the close box does) as soon as the file has been removed
//   again, or after two minutes.
// - VCL_TEST_BOX_SIGNAL names a file: every message box, once it is on the
//   screen, creates that file holding its caption, a line break and its text
//   (UTF-8), replacing the file of an earlier box.
// - VCL_TEST_DROP holds paths separated by "|": once the main form is on the
//   screen, they are dropped onto it as from the Explorer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/RunReport.h"

namespace vcl {

struct TFormPeer;

class TWin32Backend : public TBackend {
 public:
  TWin32Backend();
  ~TWin32Backend() override;

  std::string ProgramFilePath() override;
  std::vector<std::string> Arguments() override;

  void FormShown(TForm& Form) override;
  void FormClosed(TForm& Form) override;
  void FormDestroyed(TForm& Form) override;
  void StateChanged(TControl& Control) override;
  void Repaint(TControl& Control) override;
  void RunMessageLoop(TApplication& App) override;
  void ProcessMessages(TApplication& App) override;

  void DragAcceptFiles(TForm& Form, bool Accept) override;
  const std::vector<std::string>* DroppedFiles(HDROP Drop) override;
  void DragFinish(HDROP Drop) override;

  TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) override;
  bool ExecuteSaveDialog(TSaveDialog& Dialog) override;

  bool RegistryKeyExists(HKEY Root, const std::string& Key) override;
  bool RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name, std::string& Value) override;
  bool SpecialFolderPath(int Folder, std::string& Path) override;
  bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                    const std::string& Directory, int ShowCmd) override;
  bool KeyDown(int VirtualKey) override;
  std::string DateTimeToStr(const TDateTime& Value) override;

  void ConsoleMessage(const std::string& Text, bool Problem) override;
  void ArgumentRefused(int Index, const std::string& Reason) override;
  int ExitCode(int Status) override;

  /// Called by the window procedure for a drop onto Form: the names are kept
  /// under the drop handle until DragFinish.
  void BeginDrop(TForm& Form, uintptr_t Drop);

 private:
  /// The form's window, made now when it has none yet.
  TFormPeer& EnsureWindow(TForm& Form);
  /// The window of the form that owns modal boxes: the active one of ours, or
  /// the main form when it is on the screen; nullptr otherwise.
  void* OwnerWindow(TForm* Preferred);

  /// Shows the box that ends a run, when it needs one (TRunReport::BoxText),
  /// and starts the next run's report.
  void EndRun(bool Failed);

  std::string ExePath;
  std::vector<std::string> Args;
  /// The arguments as the system gave them, for naming one that Shift-JIS
  /// cannot hold.
  std::vector<std::wstring> WideArgs;
  std::map<uintptr_t, std::vector<std::string>> Drops;
  /// Drops being handled: one that arrives while another runs ends no run.
  int DropDepth = 0;
  TRunReport Report;
};

}  // namespace vcl
