// The platform behind the forms. The program's start installs one backend:
// the platform's own (PlatformBackend.h), or in tests the scripted one
// (TestBackend.h). Forms, controls and handlers never see which one runs;
// they call the platform layer's free routines and classes, which hand over
// to the backend installed.
//
// Texts crossing this interface are Shift-JIS, like every text inside the
// programs; a backend converts them where they meet the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"
#include "vcl/Shell.h"
#include "vcl/SysUtils.h"

namespace vcl {

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Program.
  /// Full path of the program file.
  virtual std::string ProgramFilePath() = 0;
  /// The arguments after the program; "" for one the platform could not give
  /// as Shift-JIS.
  virtual std::vector<std::string> Arguments() = 0;

  // Forms and controls.
  /// The form passed its show handler without closing: put it on the screen.
  virtual void FormShown(TForm& Form) = 0;
  /// The form closed (hidden; the program ends when it is the main form).
  virtual void FormClosed(TForm& Form) = 0;
  /// The form object is going away.
  virtual void FormDestroyed(TForm& /*Form*/) {}
  /// The program changed a control's state (a text, a check, a position).
  virtual void StateChanged(TControl& Control) = 0;
  /// The program asks for a control to be painted now.
  virtual void Repaint(TControl& /*Control*/) {}
  /// Handles messages until the application is terminated. The main form has
  /// been shown when this is called.
  virtual void RunMessageLoop(TApplication& App) = 0;
  /// Handles the messages waiting now and returns.
  virtual void ProcessMessages(TApplication& App) = 0;

  // Dropped files.
  virtual void DragAcceptFiles(TForm& Form, bool Accept) = 0;
  /// The names of a drop that has not been finished; nullptr for an unknown
  /// or finished handle.
  virtual const std::vector<std::string>* DroppedFiles(HDROP Drop) = 0;
  virtual void DragFinish(HDROP Drop) = 0;

  // Dialogs.
  virtual TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) = 0;
  /// Shows the dialog; true, and Dialog.FileName set, when the user confirms.
  virtual bool ExecuteSaveDialog(TSaveDialog& Dialog) = 0;

  // System.
  virtual bool RegistryKeyExists(HKEY Root, const std::string& Key) = 0;
  virtual bool RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name,
                                  std::string& Value) = 0;
  virtual bool SpecialFolderPath(int Folder, std::string& Path) = 0;
  virtual bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File,
                            const std::string& Parameters, const std::string& Directory, int ShowCmd) = 0;
  /// True while the key is down (or, on a terminal, when it was pressed since
  /// the last question).
  virtual bool KeyDown(int VirtualKey) = 0;
  /// See EscapeStandIn (KeyState.h).
  virtual std::string EscapeStandIn() { return std::string(); }
  /// The current local date and time.
  virtual TDateTime Now() { return SystemNow(); }

  // What the Linux build says on its terminal. A windowed platform shows no
  // information lines (its window shows the status) and keeps the problem
  // lines of a run, to show them in one box when the run ends: after a drop
  // has been handled, and as the program ends (ExitCode). Its programs end
  // with 0.
  /// One line: standard output for information, standard error for a problem.
  virtual void ConsoleMessage(const std::string& /*Text*/, bool /*Problem*/) {}
  /// Argument Index (from 1) was not taken for Reason: one line naming the
  /// argument as it was typed.
  virtual void ArgumentRefused(int /*Index*/, const std::string& /*Reason*/) {}
  /// The exit code of a program that ended with Status; called once, as the
  /// program ends.
  virtual int ExitCode(int /*Status*/) { return 0; }
  /// A date and time in the system's short date format followed by its long
  /// time format; by default "2024/05/01 9:05:03".
  virtual std::string DateTimeToStr(const TDateTime& Value);
};

/// The reason a backend gives for an argument that the platform could not
/// give as Shift-JIS, in place of the program's.
extern const char* const ArgumentNotSjisReason;

/// Installs the backend every later call goes to (not owned); nullptr removes
/// it. Without a backend, controls keep their state and every platform call
/// fails or answers "no".
void SetBackend(TBackend* Backend);
/// The installed backend, or nullptr.
TBackend* CurrentBackend();

}  // namespace vcl
