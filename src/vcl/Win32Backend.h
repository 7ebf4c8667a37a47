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
// Test hook: when the environment variable VCL_TEST_SHOWN_SIGNAL names a
// file, the main form creates that file once it is on the screen and
// painted, and closes itself through the normal close path (as the close box
// does) as soon as the file has been removed again, or after two minutes.
// Nothing else reads the variable.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Backend.h"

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

  /// Called by the window procedure for a drop onto Form: the names are kept
  /// under the drop handle until DragFinish.
  void BeginDrop(TForm& Form, uintptr_t Drop);

 private:
  /// The form's window, made now when it has none yet.
  TFormPeer& EnsureWindow(TForm& Form);
  /// The window of the form that owns modal boxes: the active one of ours, or
  /// the main form when it is on the screen; nullptr otherwise.
  void* OwnerWindow(TForm* Preferred);

  std::string ExePath;
  std::vector<std::string> Args;
  std::map<uintptr_t, std::vector<std::string>> Drops;
};

}  // namespace vcl
