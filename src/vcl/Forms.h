// Forms and the application object. A program initialises the application,
// creates its main form, and runs the message loop until that form closes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "vcl/Controls.h"

namespace vcl {

/// A window message as the form's message handlers receive it.
struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

/// Files were dropped onto a form that accepts them; WParam is the drop handle
/// (see Shell.h).
inline constexpr uint32_t WM_DROPFILES = 0x0233;

enum class TFormBorderStyle { bsSizeable, bsSingle, bsDialog };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SHIFTJIS_CHARSET = 128;

class TForm : public TWinControl {
 public:
  explicit TForm(std::string Name);
  ~TForm() override;
  TControlKind Kind() const override { return TControlKind::Form; }

  // Design attributes.
  std::string Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  bool SystemMenu = true;
  bool MinimizeBox = true;
  bool MaximizeBox = true;
  TColor Color = clBtnFace;
  std::string FontName;
  /// Font height in pixels; 0 for the platform's.
  int FontHeight = 0;
  int FontCharset = DEFAULT_CHARSET;
  /// False: sizes are not scaled with the screen's resolution.
  bool Scaled = true;

  // Events.
  TNotifyEvent OnShow;
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

  /// Moves the form; Left and Top follow the user's moves as well.
  void MoveTo(int NewLeft, int NewTop);
  TWindowState WindowState() const { return State; }
  void SetWindowState(TWindowState NewState);

  /// Shows the form: runs OnShow, then puts the window on the screen unless
  /// the handler closed it.
  void Show();
  /// Asks OnCloseQuery, then runs OnClose and hides the form; closing the main
  /// form ends the program. A close refused by either handler changes nothing.
  void Close();
  bool Showing() const { return IsShowing; }

  /// Enter and Esc as a dialog takes them: Esc clicks the cancel button, Enter
  /// the default button. False when no such button exists.
  bool DialogKey(int VirtualKey);
  /// The button DialogKey clicks for the key; nullptr for none.
  TButton* DialogButton(int VirtualKey) const;

  /// The handler of one window message (WM_DROPFILES, say).
  void SetMessageHandler(uint32_t Msg, std::function<void(TMessage&)> Handler);
  /// Hands Message to its handler; false when the form has none for it.
  bool Dispatch(TMessage& Message);

 private:
  TWindowState State = TWindowState::wsNormal;
  bool IsShowing = false;
  bool InClose = false;
  std::map<uint32_t, std::function<void(TMessage&)>> Handlers;
};

class TApplication : public TObject {
 public:
  /// Starts the program afresh: no main form, not terminated.
  void Initialize();
  std::string Title;
  /// The program file's full path.
  std::string ExeName() const;
  /// The first form created becomes the main form.
  void CreateForm(TForm& Form);
  TForm* MainForm() const { return Main; }
  /// Shows the main form and handles messages until it closes.
  void Run();
  /// Handles the messages waiting now (paints, clicks, close requests, drops)
  /// and returns.
  void ProcessMessages();
  void Terminate() { IsTerminated = true; }
  bool Terminated() const { return IsTerminated; }
  /// Called by a form that is going away.
  void FormDestroyed(TForm& Form);

 private:
  TForm* Main = nullptr;
  bool IsTerminated = false;
};

TApplication& Application();

/// The number of command-line arguments after the program.
int ParamCount();
/// Argument Index (from 1); 0 gives the program file's path. "" beyond the
/// last, and for an argument the platform could not give as Shift-JIS.
std::string ParamStr(int Index);
/// Argument Index (from 1) was not taken for Reason; the user is told, with
/// the argument as typed (see TBackend::ArgumentRefused).
void ArgumentRefused(int Index, const std::string& Reason);

/// How a program ended, for scripts that start it.
enum TExitStatus : int {
  esSuccess = 0,
  esFailure = 1,  // something asked for was not done
  esUsage = 2,    // the command line could not be understood
};
/// The exit code for Status on this platform (0 where the user sees a
/// window); taken once, as the program ends, when a windowed platform shows
/// what the run had to tell.
int ExitCodeOf(TExitStatus Status);

/// Runs a program's start-up and message loop (Run gives its exit code) so
/// that nothing ends it unseen: memory running out (a huge input on the
/// 32-bit build) or another failure ends it as a failure with its reason,
/// the files it was writing left as they were.
int RunGuarded(const std::function<int()>& Run);

}  // namespace vcl
