// The backend of builds without windows (Linux): see ConsoleBackend-posix.cpp.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "vcl/Backend.h"

namespace vcl {

class TConsoleBackend : public TBackend {
 public:
  /// UseTerminal: take Esc, Ctrl-C and answers from the terminal when the
  /// program runs in its foreground.
  TConsoleBackend(int argc, char** argv, bool UseTerminal = true);
  ~TConsoleBackend() override;

  std::string ProgramFilePath() override;
  std::vector<std::string> Arguments() override;
  void FormShown(TForm& Form) override;
  void FormClosed(TForm& Form) override;
  /// Prints each status text as a line.
  void StateChanged(TControl& Control) override;
  /// A main form left open after its show handler: on a terminal, shown as
  /// text whose controls the user changes by number (Enter alone presses the
  /// default button, Esc the cancel button) until it closes or the input
  /// ends; then, or at once without a terminal, it is closed as by its close
  /// box.
  void RunMessageLoop(TApplication& App) override;
  void ProcessMessages(TApplication& App) override;
  void DragAcceptFiles(TForm& Form, bool Accept) override;
  const std::vector<std::string>* DroppedFiles(HDROP Drop) override;
  void DragFinish(HDROP Drop) override;
  /// Prints the box; a Yes/No question is answered on the terminal, or No
  /// when there is none.
  TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) override;
  bool ExecuteSaveDialog(TSaveDialog& Dialog) override;
  bool RegistryKeyExists(HKEY Root, const std::string& Key) override;
  bool RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name, std::string& Value) override;
  /// The XDG desktop and documents folders; false when the folder is missing.
  bool SpecialFolderPath(int Folder, std::string& Path) override;
  /// Splits Parameters as a Windows program would and starts File with them
  /// as its argument list, stdin from /dev/null, in Directory when given.
  bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                    const std::string& Directory, int ShowCmd) override;
  /// Esc: an Esc key or Ctrl-C on the terminal since the last test.
  bool KeyDown(int VirtualKey) override;

 private:
  void ReapChildren();

  std::string ExePath;
  std::vector<std::string> Args;
  std::vector<pid_t> Children;
};

}  // namespace vcl
