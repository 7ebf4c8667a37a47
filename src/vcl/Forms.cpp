/*
 * Implements forms and the application object. Forms show and close through their handlers and
 * report each change to the current backend when one is set. The application keeps a main form,
 * whose close ends the run. Run shows that form, then hands control to the backend's message loop.
 * RunGuarded turns an escaping standard exception into a console message and a failure exit code.
 */
#include "vcl/Forms.h"

#include <exception>
#include <new>

#include "vcl/Backend.h"
#include "vcl/Dialogs.h"

namespace vcl {

namespace {

// Depth-first over the form's controls in tab order.
template <class F>
TControl* FindControl(const TWinControl& Parent, F Matches) {
  for (TControl* c : Parent.Controls()) {
    if (Matches(*c)) return c;
    // Only group boxes are entered, so only their children are searched beyond the top level.
    if (c->Kind() == TControlKind::GroupBox) {
      if (TControl* inner = FindControl(static_cast<const TWinControl&>(*c), Matches)) return inner;
    }
  }
  return nullptr;
}

}  // namespace

TForm::TForm(std::string FormName) : TWinControl(nullptr, std::move(FormName)) {}

TForm::~TForm() {
  if (TBackend* b = CurrentBackend()) b->FormDestroyed(*this);
  // Clears the application's main form if it was this one, so the application never keeps a
  // pointer to a destroyed form.
  Application().FormDestroyed(*this);
}

void TForm::MoveTo(int NewLeft, int NewTop) {
  Left = NewLeft;
  Top = NewTop;
  Changed();
}

void TForm::SetWindowState(TWindowState NewState) {
  State = NewState;
  Changed();
}

void TForm::Show() {
  if (IsShowing) return;
  IsShowing = true;
  if (OnShow) OnShow(this);
  // OnShow may have closed the form again; the backend is told only if the form is still showing.
  if (IsShowing) {
    if (TBackend* b = CurrentBackend()) b->FormShown(*this);
  }
}

void TForm::Close() {
  // A handler that closes again while the close runs changes nothing.
  if (InClose || !IsShowing) return;
  InClose = true;
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  TCloseAction action = TCloseAction::caHide;
  if (canClose && OnClose) OnClose(this, action);
  InClose = false;
  // A refused query, or caNone, leaves the form showing.
  if (!canClose || action == TCloseAction::caNone) return;
  // Minimizing applies only to other forms. For the main form, caMinimize falls through and closes
  // it, which ends the run.
  if (action == TCloseAction::caMinimize && Application().MainForm() != this) {
    SetWindowState(TWindowState::wsMinimized);
    return;
  }
  IsShowing = false;
  if (TBackend* b = CurrentBackend()) b->FormClosed(*this);
  if (Application().MainForm() == this) Application().Terminate();
}

bool TForm::DialogKey(int VirtualKey) {
  TButton* b = DialogButton(VirtualKey);
  if (!b) return false;
  b->Click();
  return true;
}

TButton* TForm::DialogButton(int VirtualKey) const {
  // 0x1B is Escape and picks the Cancel button; 0x0D is Enter and picks the Default button. Any
  // other key finds no button.
  const bool cancel = VirtualKey == 0x1B;
  if (!cancel && VirtualKey != 0x0D) return nullptr;
  TControl* c = FindControl(*this, [cancel](const TControl& c) {
    if (c.Kind() != TControlKind::Button) return false;
    const auto& b = static_cast<const TButton&>(c);
    return cancel ? b.Cancel : b.Default;
  });
  return static_cast<TButton*>(c);
}

void TForm::SetMessageHandler(uint32_t Msg, std::function<void(TMessage&)> Handler) {
  Handlers[Msg] = std::move(Handler);
}

bool TForm::Dispatch(TMessage& Message) {
  auto it = Handlers.find(Message.Msg);
  if (it == Handlers.end() || !it->second) return false;
  it->second(Message);
  return true;
}

void TApplication::Initialize() {
  Main = nullptr;
  IsTerminated = false;
  Title.clear();
}

std::string TApplication::ExeName() const { return ParamStr(0); }

void TApplication::CreateForm(TForm& Form) {
  // The first form created becomes the main form; later calls change nothing.
  if (!Main) Main = &Form;
}

void TApplication::Run() {
  if (!Main) return;
  Main->Show();
  // If the main form closed during its own OnShow, the run has already been terminated, so no loop
  // starts.
  if (IsTerminated) return;
  if (TBackend* b = CurrentBackend()) b->RunMessageLoop(*this);
}

void TApplication::ProcessMessages() {
  if (TBackend* b = CurrentBackend()) b->ProcessMessages(*this);
}

void TApplication::FormDestroyed(TForm& Form) {
  if (Main == &Form) Main = nullptr;
}

TApplication& Application() {
  static TApplication app;
  return app;
}

int ParamCount() {
  TBackend* b = CurrentBackend();
  return b ? static_cast<int>(b->Arguments().size()) : 0;
}

std::string ParamStr(int Index) {
  TBackend* b = CurrentBackend();
  if (!b || Index < 0) return std::string();
  if (Index == 0) return b->ProgramFilePath();
  const std::vector<std::string> args = b->Arguments();
  // Index 1 maps to the first argument; an index beyond the count gives an empty text.
  return static_cast<size_t>(Index) <= args.size() ? args[Index - 1] : std::string();
}

int RunGuarded(const std::function<int()>& Run) {
  try {
    return Run();
  } catch (const std::bad_alloc&) {
    ConsoleMessage("メモリが足りないため、中止しました", true);
  } catch (const std::exception&) {
    ConsoleMessage("処理を続けられないため、中止しました", true);
  }
  return ExitCodeOf(esFailure);
}

}  // namespace vcl
