// The backend of builds without windows (Linux): see ConsoleBackend-posix.cpp.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "vcl/Backend.h"

namespace vcl {

class TConsoleBackend : public TBackend {
 public:
  /// UseTerminal: take SIGINT, SIGTERM and SIGHUP as the Esc key once a run
  /// tests that key (and as the end of a line being typed), and Esc and
  /// answers from the terminal when the program runs in its foreground.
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
  /// Prints the box; a Yes/No question is answered on the terminal (y, yes,
  /// はい or n, no, いいえ; Enter alone or a lone Esc is No), or No when there
  /// is none.
  TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) override;
  /// The folder chooser on a terminal: a typed folder path.
  bool ExecuteSaveDialog(TSaveDialog& Dialog) override;
  bool RegistryKeyExists(HKEY Root, const std::string& Key) override;
  bool RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name, std::string& Value) override;
  /// The XDG desktop and documents folders; false when the folder is missing.
  bool SpecialFolderPath(int Folder, std::string& Path) override;
  /// Splits Parameters as a Windows program would and starts File with them
  /// as its argument list, stdin from /dev/null, in Directory when given.
  /// False for a Windows path, which names no program here.
  bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                    const std::string& Directory, int ShowCmd) override;
  /// Esc: SIGINT (Ctrl-C), SIGTERM or SIGHUP received, or a lone Esc key
  /// pressed on the terminal since the last question. Costs at most one
  /// non-blocking look at the terminal; reads no key but a lone Esc.
  bool KeyDown(int VirtualKey) override;
  /// The signal that stood in for Esc: "Ctrl-C" for SIGINT, "SIGTERM",
  /// "SIGHUP"; "" when none came.
  std::string EscapeStandIn() override;
  /// Information on standard output, problems on standard error.
  void ConsoleMessage(const std::string& Text, bool Problem) override;
  /// The argument as typed, then the reason (or that Shift-JIS cannot hold
  /// it), on standard error.
  void ArgumentRefused(int Index, const std::string& Reason) override;
  int ExitCode(int Status) override;

 private:
  void ReapChildren();

  std::string ExePath;
  std::vector<std::string> Args;
  std::vector<std::string> TypedArgs;  // as the user typed them
  std::vector<bool> NamedArgs;         // false: no Shift-JIS form
  std::vector<pid_t> Children;
};

}  // namespace vcl
