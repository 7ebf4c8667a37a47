// The backend of the Linux build: no windows. A main form left open after its
// show handler is shown as text on the terminal, where the user changes its
// controls and presses its buttons; without a terminal it is closed as by its
// close box. Status texts are printed as UTF-8 lines, questions are asked on
// the terminal when there is one (and are answered No otherwise), Ctrl-C,
// SIGTERM and SIGHUP (and a lone Esc key on the terminal) count as the Esc
// key, the special folders are the user's XDG folders, and programs are
// started from an argument list, never through a shell. Lines for a user who
// sees no window go to standard output, problems to standard error.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/ConsoleBackend.h"
#include "vcl/Encoding.h"
#include "vcl/KeyState.h"
#include "vcl/PlatformBackend.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

extern char** environ;

namespace vcl {

namespace {

// The terminal, when the program runs in its foreground: switched to reading
// single keys without echo while a run watches for Esc, and put back however
// the program ends. Lines are read as the terminal gives them, so that keys
// typed ahead of a prompt (Ctrl-D among them) mean what they say.
struct termios SavedTerminal;
volatile sig_atomic_t TerminalChanged = 0;
// The signal, SIGINT, SIGTERM or SIGHUP, that asked the run to stop before
// its next drawing; 0 for none.
volatile sig_atomic_t AbortSignalled = 0;
// Someone takes those signals as the Esc key: a run that tests the key, or a
// line being read on the terminal (which the signal ends). Otherwise they end
// the program as they always do.
volatile sig_atomic_t RunWatching = 0;
volatile sig_atomic_t LineReading = 0;
// A form shown on the terminal: a signal between two of its lines closes it
// as one while a line is read does.
volatile sig_atomic_t FormOnTerminal = 0;
// A lone Esc was pressed since the last question.
bool EscapeSeen = false;
// The terminal's input holds bytes that are not ours to read (typed ahead
// for the shell, or a key sequence): they are left alone until it is empty.
bool InputNotOurs = false;
// A byte read to see whether it was Esc can be handed back to the terminal.
bool CanHandBack = false;
// How long a lone key stays alone: the bytes of a key sequence (an arrow key
// sends ESC [ A) arrive together, well within this.
constexpr int kLoneKeyMilliseconds = 100;

void RestoreTerminal() {
  if (TerminalChanged) {
    tcsetattr(STDIN_FILENO, TCSANOW, &SavedTerminal);
    TerminalChanged = 0;
  }
}

void OnFatalSignal(int Signal) {
  RestoreTerminal();
  signal(Signal, SIG_DFL);
  raise(Signal);
}

// The first of these signals asks the run to stop before its next drawing,
// so that it cleans up as after Esc; a second one ends the program at once.
void OnAbortSignal(int Signal) {
  if (AbortSignalled || !(RunWatching || LineReading || FormOnTerminal)) {
    OnFatalSignal(Signal);
    return;
  }
  AbortSignalled = Signal;
}

bool OnTerminal() { return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void SetSingleKeys(bool On) {
  if (!TerminalChanged) return;
  struct termios t = SavedTerminal;
  if (On) {
    t.c_lflag &= ~(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

int PendingInput() {
  int n = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &n) == 0 ? n : -1;
}

// Bytes already typed are the shell's, never ours.
void NoteInputNotOurs() { InputNotOurs = PendingInput() != 0; }

// Whether a byte read from the terminal can be handed back to it: where the
// system allows it only to the administrator, only then.
bool HandBackAllowed() {
  const int f = open("/proc/sys/dev/tty/legacy_tiocsti", O_RDONLY | O_CLOEXEC);
  if (f < 0) return true;  // older systems allow it to everyone
  char c = 0;
  const bool restricted = read(f, &c, 1) == 1 && c == '0';
  close(f);
  return !restricted || geteuid() == 0;
}

void PrepareTerminal() {
  // Signals ignored by whoever started us (nohup, a background job) stay so.
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnAbortSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(s, &sa, nullptr);
  }
  if (!OnTerminal() || tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) return;
  TerminalChanged = 1;
  std::atexit(RestoreTerminal);
  signal(SIGQUIT, OnFatalSignal);
  NoteInputNotOurs();
  CanHandBack = HandBackAllowed();
}

// A lone Esc key pressed now: one byte waiting, nothing following it within
// a short time, and that byte Esc. Nothing else is read: a byte that is not
// Esc is handed back, bytes that are not alone are left for the shell.
bool LoneEscapePressed() {
  if (!TerminalChanged || !CanHandBack) return false;
  const int n = PendingInput();
  if (n <= 0) {
    InputNotOurs = false;
    return false;
  }
  if (InputNotOurs || n != 1) {
    InputNotOurs = true;
    return false;
  }
  poll(nullptr, 0, kLoneKeyMilliseconds);
  char c = 0;
  // Put in the background meanwhile, a read would stop the program.
  if (PendingInput() != 1 || !OnTerminal() || read(STDIN_FILENO, &c, 1) != 1) {
    InputNotOurs = true;
    return false;
  }
  if (c == 0x1B) return true;
  if (ioctl(STDIN_FILENO, TIOCSTI, &c) != 0) CanHandBack = false;
  InputNotOurs = true;
  return false;
}

// A line as the terminal is to show it: a control byte (from a file name or
// a drawing's text) shown as '?', never acted on by the terminal. No such
// byte is part of a character, in Shift-JIS or in UTF-8.
std::string Visible(std::string Text) {
  for (char& c : Text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return Text;
}

void PrintLine(const std::string& Sjis) {
  const std::string text = Visible(SjisToUtf8Lossy(Sjis));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string ToSjisOrEmpty(const std::string& Utf8) {
  std::string out;
  return Utf8ToSjis(Utf8, out) ? out : std::string();
}

// The command line of a Windows program split as its start-up code splits it:
// blanks separate arguments outside double quotes; 2n backslashes before a
// quote give n backslashes and the quote opens or closes, 2n+1 give n and a
// literal quote; other backslashes are kept.
std::vector<std::string> SplitParameters(const std::string& S) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false;
  bool quoted = false;
  for (size_t i = 0; i < S.size();) {
    const char c = S[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
      ++i;
      continue;
    }
    inArg = true;
    if (c == '\\') {
      size_t n = 0;
      while (i < S.size() && S[i] == '\\') {
        ++n;
        ++i;
      }
      if (i < S.size() && S[i] == '"') {
        current.append(n / 2, '\\');
        if (n % 2) {
          current += '"';
          ++i;
        }
      } else {
        current.append(n, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && i + 1 < S.size() && S[i + 1] == '"') {
        current += '"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  if (inArg) args.push_back(current);
  return args;
}

// The value of one XDG user folder, $HOME expanded; "" when not configured.
std::string XdgUserDir(const std::string& Key, const std::string& Home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && *config == '/' ? std::string(config) : Home + "/.config") + "/user-dirs.dirs";
  TTextLineReader reader("");
  std::string found;
  if (!reader.LoadFromFile(ToSjisOrEmpty(file))) return found;
  while (!reader.Eof()) {
    std::string line = reader.ReadLine();
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] == '#') continue;
    line = line.substr(p);
    if (line.compare(0, Key.size() + 1, Key + "=") != 0) continue;
    std::string value = line.substr(Key.size() + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      value = Home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    found = value;
  }
  return found;
}

// ---------------------------------------------------------------- a form on the terminal

// One line typed on the terminal.
enum class TTyped {
  End,        // the input ended (or a signal came)
  Text,       // a line, in the program's encoding
  Escape,     // a lone Esc
  Sequence,   // a line holding an arrow key or another key sequence
  Unnamable,  // a line with a character that Shift-JIS lacks
};

// Reads one line; keys typed ahead are kept: they are the user's answers.
TTyped ReadTerminalLine(std::string& Line) {
  Line.clear();
  SetSingleKeys(false);
  std::string native;
  char c;
  ssize_t n = 0;
  LineReading = 1;
  while (!AbortSignalled && (n = read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') native += c;
  LineReading = 0;
  if (RunWatching) SetSingleKeys(true);
  EscapeSeen = false;
  NoteInputNotOurs();
  if (AbortSignalled || (n != 1 && native.empty())) return TTyped::End;
  if (!native.empty() && native.back() == '\r') native.pop_back();
  const size_t b = native.find_first_not_of(" \t");
  const size_t e = native.find_last_not_of(" \t");
  if (b != std::string::npos && native.substr(b, e - b + 1) == "\x1B") return TTyped::Escape;
  if (native.find('\x1B') != std::string::npos) return TTyped::Sequence;
  if (!Utf8ToSjis(native, Line)) {
    Line.clear();
    return TTyped::Unnamable;
  }
  return TTyped::Text;
}

void Prompt(const std::string& Sjis) {
  const std::string text = SjisToUtf8Lossy(Sjis);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void PrintError(const std::string& Utf8) {
  std::fflush(stdout);
  const std::string text = Visible(Utf8);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Says why a typed line was not taken; true when it was a line of text.
bool TakeTyped(TTyped Typed) {
  if (Typed == TTyped::Sequence) PrintLine("矢印キーなどの特殊なキーは使えません。変更しませんでした。");
  if (Typed == TTyped::Unnamable) PrintLine("Shift-JIS で表せない文字があるため使えません。変更しませんでした。");
  return Typed == TTyped::Text;
}

// A caption as the terminal shows it: without its access key, whether marked
// "(&N)" after a Japanese caption or "&" before a letter ("&&" is one "&").
std::string PlainCaption(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption.compare(i, 2, "(&") == 0 && i + 3 < Caption.size() && Caption[i + 3] == ')' &&
        Caption[i + 2] != '&') {
      i += 3;
      continue;
    }
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    out += Caption[i];
  }
  return out;
}

// Yes or No typed on the terminal; No when the input ends.
bool AskYes(const std::string& Yes, const std::string& No) {
  for (;;) {
    Prompt("y = " + Yes + " / n = " + No + "（Enter だけで " + No + "）> ");
    std::string line;
    const TTyped typed = ReadTerminalLine(line);
    if (typed == TTyped::End || typed == TTyped::Escape) return false;
    if (typed != TTyped::Text) continue;
    const size_t b = line.find_first_not_of(" \t");
    const std::string answer = b == std::string::npos ? std::string() : UpperCase(line.substr(b, line.find_last_not_of(" \t") - b + 1));
    if (answer == "Y" || answer == "YES" || answer == "はい") return true;
    if (answer.empty() || answer == "N" || answer == "NO" || answer == "いいえ") return false;
  }
}

std::string ItemText(const std::vector<std::string>& Items, int Index) {
  return Index >= 0 && static_cast<size_t>(Index) < Items.size() ? Items[Index] : std::string("-");
}

// The form's controls in tab order, group boxes opened; Depth gives the indent.
void CollectControls(const TWinControl& Parent, int Depth, std::vector<std::pair<TControl*, int>>& Out) {
  for (TControl* c : Parent.Controls()) {
    Out.emplace_back(c, Depth);
    if (c->Kind() == TControlKind::GroupBox) CollectControls(static_cast<TWinControl&>(*c), Depth + 1, Out);
  }
}

// Prints the form; the controls the user can change or press are numbered
// from 1 in Numbered.
void PrintForm(TForm& Form, std::vector<TControl*>& Numbered) {
  std::vector<std::pair<TControl*, int>> controls;
  CollectControls(Form, 1, controls);
  Numbered.clear();
  PrintLine("== " + Form.Caption + " ==");
  for (const auto& entry : controls) {
    TControl* c = entry.first;
    const std::string indent(static_cast<size_t>(entry.second) * 2, ' ');
    auto number = [&]() {
      Numbered.push_back(c);
      return "(" + std::to_string(Numbered.size()) + ") ";
    };
    switch (c->Kind()) {
      case TControlKind::Label: PrintLine(indent + static_cast<TLabel*>(c)->Caption); break;
      case TControlKind::GroupBox: PrintLine(indent + "[" + PlainCaption(static_cast<TGroupBox*>(c)->Caption) + "]"); break;
      case TControlKind::StatusBar: {
        const std::string& text = static_cast<TStatusBar*>(c)->SimpleText();
        if (!text.empty()) PrintLine(indent + text);
        break;
      }
      case TControlKind::Edit: {
        const std::string n = number();
        PrintLine(indent + n + "[" + static_cast<TEdit*>(c)->Text() + "]");
        break;
      }
      case TControlKind::ComboBox: {
        auto* b = static_cast<TComboBox*>(c);
        const std::string n = number();
        PrintLine(indent + n + "<" + ItemText(b->Items, b->ItemIndex()) + ">");
        break;
      }
      case TControlKind::RadioGroup: {
        auto* g = static_cast<TRadioGroup*>(c);
        const std::string n = number();
        PrintLine(indent + n + PlainCaption(g->Caption) + ": <" + ItemText(g->Items, g->ItemIndex()) + ">");
        break;
      }
      case TControlKind::CheckBox: {
        auto* b = static_cast<TCheckBox*>(c);
        const std::string n = number();
        PrintLine(indent + n + (b->Checked() ? "[x] " : "[ ] ") + PlainCaption(b->Caption));
        break;
      }
      case TControlKind::RadioButton: {
        auto* b = static_cast<TRadioButton*>(c);
        const std::string n = number();
        PrintLine(indent + n + (b->Checked() ? "(*) " : "( ) ") + PlainCaption(b->Caption));
        break;
      }
      case TControlKind::Button: {
        auto* b = static_cast<TButton*>(c);
        const std::string n = number();
        PrintLine(indent + n + "<< " + PlainCaption(b->Caption) + " >>");
        break;
      }
      case TControlKind::Form: break;
    }
  }
}

// Lets the user pick one of Items; false when the input ended.
bool PickItem(const std::vector<std::string>& Items, int& Index) {
  for (size_t i = 0; i < Items.size(); ++i) PrintLine("    " + std::to_string(i + 1) + ": " + Items[i]);
  Prompt("項目の番号> ");
  std::string line;
  const TTyped typed = ReadTerminalLine(line);
  if (typed == TTyped::End) return false;
  if (!TakeTyped(typed)) return true;
  const int n = std::atoi(line.c_str());
  if (n >= 1 && static_cast<size_t>(n) <= Items.size()) Index = n - 1;
  return true;
}

// The form's prompt: what Enter alone and a lone Esc press, named by the
// buttons' captions, and only as the form has them. A button that is both
// the default and the cancel button (a window whose one button closes it)
// is named once, so that Esc is not offered as a cancel the form lacks.
std::string FormPrompt(const TForm& Form) {
  const TButton* enter = Form.DialogButton(VK_RETURN);
  const TButton* escape = Form.DialogButton(VK_ESCAPE);
  auto named = [](const TButton* B) { return "「" + PlainCaption(B->Caption) + "」"; };
  std::string keys;
  if (enter && enter == escape) {
    keys = "Enter だけか Esc で" + named(enter);
  } else {
    if (enter) keys = "Enter だけで" + named(enter);
    if (escape) keys += (keys.empty() ? "" : "、") + std::string("Esc で") + named(escape);
  }
  return "変える・押す項目の番号" + (keys.empty() ? std::string() : "（" + keys + "）") + "> ";
}

// The form as a dialog on the terminal: the user changes its controls by
// number, Enter alone presses the default button and a lone Esc the cancel
// button; the end of input leaves the form open for the caller to close.
void RunFormOnTerminal(TForm& Form) {
  struct TShowing {
    TShowing() { FormOnTerminal = 1; }
    ~TShowing() { FormOnTerminal = 0; }
  } showing;
  std::vector<TControl*> numbered;
  bool redraw = true;
  while (Form.Showing()) {
    if (redraw) PrintForm(Form, numbered);
    redraw = true;
    Prompt(FormPrompt(Form));
    std::string line;
    const TTyped typed = ReadTerminalLine(line);
    if (typed == TTyped::End) return;
    if (typed == TTyped::Escape) {
      if (!Form.DialogKey(VK_ESCAPE)) return;
      continue;
    }
    if (!TakeTyped(typed)) continue;
    const size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos) {
      Form.DialogKey(VK_RETURN);
      continue;
    }
    const int n = std::atoi(line.c_str());
    if (n < 1 || static_cast<size_t>(n) > numbered.size()) {
      // Said right above the prompt, which a form redrawn would push away.
      const std::string typedNumber = line.substr(b, line.find_last_not_of(" \t") - b + 1);
      PrintLine(typedNumber + "：その番号の項目はありません（番号は 1～" + std::to_string(numbered.size()) + "）。");
      redraw = false;
      continue;
    }
    TControl* c = numbered[static_cast<size_t>(n) - 1];
    switch (c->Kind()) {
      case TControlKind::Edit: {
        Prompt("入力> ");
        const TTyped text = ReadTerminalLine(line);
        if (text == TTyped::End) return;
        // A lone Esc leaves the text as it was, as in an edit box.
        if (text != TTyped::Escape && TakeTyped(text)) static_cast<TEdit*>(c)->UserSetText(line);
        break;
      }
      case TControlKind::ComboBox: {
        auto* b = static_cast<TComboBox*>(c);
        int index = b->ItemIndex();
        if (!PickItem(b->Items, index)) return;
        b->SetItemIndex(index);
        break;
      }
      case TControlKind::RadioGroup: {
        auto* g = static_cast<TRadioGroup*>(c);
        int index = g->ItemIndex();
        if (!PickItem(g->Items, index)) return;
        g->SetItemIndex(index);
        break;
      }
      case TControlKind::CheckBox: {
        auto* b = static_cast<TCheckBox*>(c);
        b->SetChecked(!b->Checked());
        break;
      }
      case TControlKind::RadioButton: static_cast<TRadioButton*>(c)->SetChecked(true); break;
      case TControlKind::Button: static_cast<TButton*>(c)->Click(); break;
      default: break;
    }
  }
}

}  // namespace

TConsoleBackend::TConsoleBackend(int argc, char** argv, bool UseTerminal) {
  for (int i = 1; i < argc; ++i) {
    const std::string typed = argv[i] ? argv[i] : "";
    std::string sjis;
    const bool named = Utf8ToSjis(typed, sjis);
    Args.push_back(named ? sjis : std::string());
    TypedArgs.push_back(typed);
    NamedArgs.push_back(named);
  }
  char buffer[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n > 0) {
    ExePath = ToSjisOrEmpty(std::string(buffer, static_cast<size_t>(n)));
  } else if (argc > 0 && argv[0] && realpath(argv[0], buffer)) {
    ExePath = ToSjisOrEmpty(buffer);
  }
  if (UseTerminal) PrepareTerminal();
}

TConsoleBackend::~TConsoleBackend() { RestoreTerminal(); }

std::string TConsoleBackend::ProgramFilePath() { return ExePath; }

std::vector<std::string> TConsoleBackend::Arguments() { return Args; }

void TConsoleBackend::FormShown(TForm&) {}

void TConsoleBackend::FormClosed(TForm&) {}

void TConsoleBackend::StateChanged(TControl& Control) {
  if (Control.Kind() != TControlKind::StatusBar) return;
  const std::string& text = static_cast<TStatusBar&>(Control).SimpleText();
  if (!text.empty()) PrintLine(text);
}

void TConsoleBackend::RunMessageLoop(TApplication& App) {
  TForm* form = App.MainForm();
  if (form && form->Showing()) {
    if (TerminalChanged) {
      RunFormOnTerminal(*form);
    } else {
      const std::string name = ExtractFileName(ExePath);
      PrintLine((name.empty() ? std::string("このプログラム") : name) +
                "：ウィンドウは Windows 版にあります。端末がないため、閉じるボタンで閉じたものとして終わります。");
    }
    // However the user left it, the form closes as by its close box.
    if (form->Showing()) form->Close();
  }
  App.Terminate();
}

void TConsoleBackend::ProcessMessages(TApplication&) { ReapChildren(); }

void TConsoleBackend::DragAcceptFiles(TForm&, bool) {}

const std::vector<std::string>* TConsoleBackend::DroppedFiles(HDROP) { return nullptr; }

void TConsoleBackend::DragFinish(HDROP) {}

TModalResult TConsoleBackend::MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
  const std::string caption = MsgDlgCaption(Type);
  if (!caption.empty()) PrintLine("[" + caption + "]");
  // The box's lines end with CR LF; the terminal's with LF.
  std::string line;
  for (size_t i = 0; i <= Msg.size(); ++i) {
    if (i == Msg.size() || Msg[i] == '\n') {
      PrintLine(line);
      line.clear();
    } else if (Msg[i] != '\r') {
      line += Msg[i];
    }
  }
  if (!(Buttons & mbYes)) return (Buttons & mbOK) ? mrOk : mrCancel;
  const std::string yes = PlainCaption(MsgDlgButtonCaption(mbYes));
  const std::string no = PlainCaption(MsgDlgButtonCaption(mbNo));
  if (!TerminalChanged) {
    PrintLine("-> " + no + "（答える端末がありません）");
    return mrNo;
  }
  // Keys typed before the question was shown do not answer it.
  tcflush(STDIN_FILENO, TCIFLUSH);
  return AskYes(yes, no) ? mrYes : mrNo;
}

bool TConsoleBackend::ExecuteSaveDialog(TSaveDialog& Dialog) {
  if (!TerminalChanged) return false;
  PrintLine("フォルダを選ぶ画面は Windows 版のウィンドウにあります。フォルダのパスを入力してください（Enter だけで変更なし）。");
  Prompt("フォルダ> ");
  std::string line;
  const TTyped typed = ReadTerminalLine(line);
  if (typed == TTyped::End || typed == TTyped::Escape || !TakeTyped(typed)) return false;
  if (line.find_first_not_of(" \t") == std::string::npos) return false;
  const std::string folder = ExpandFileName(line);
  if ((Dialog.Options & ofPathMustExist) && !DirectoryExists(folder)) {
    PrintLine(folder + "：フォルダがありません。変更しませんでした。");
    return false;
  }
  Dialog.FileName = IncludeTrailingPathDelimiter(folder) + Dialog.FileName;
  return true;
}

bool TConsoleBackend::RegistryKeyExists(HKEY, const std::string&) { return false; }

bool TConsoleBackend::RegistryReadString(HKEY, const std::string&, const std::string&, std::string&) { return false; }

bool TConsoleBackend::SpecialFolderPath(int Folder, std::string& Path) {
  Path.clear();
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return false;
  std::string dir;
  if (Folder == CSIDL_DESKTOPDIRECTORY) {
    dir = XdgUserDir("XDG_DESKTOP_DIR", home);
    if (dir.empty()) dir = std::string(home) + "/Desktop";
  } else if (Folder == CSIDL_PERSONAL) {
    dir = XdgUserDir("XDG_DOCUMENTS_DIR", home);
    if (dir.empty()) dir = std::string(home) + "/Documents";
  } else {
    return false;
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  Path = ToSjisOrEmpty(dir);
  return !Path.empty();
}

bool TConsoleBackend::ShellExecute(TForm*, const std::string& Verb, const std::string& File,
                                   const std::string& Parameters, const std::string& Directory, int) {
  ReapChildren();
  if (!Verb.empty() && UpperCase(Verb) != "OPEN") return false;
  std::string program = File;
  if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
    program = program.substr(1, program.size() - 2);
  // A Windows path (the default "C:\\JWW\\Jw_win.exe") names no program here;
  // it is not looked for along PATH either.
  if (program.find('\\') != std::string::npos || (program.size() >= 2 && program[1] == ':')) return false;
  std::string nativeProgram;
  if (program.empty() || !SjisToUtf8(program, nativeProgram)) return false;
  std::vector<std::string> args{nativeProgram};
  for (const std::string& a : SplitParameters(Parameters)) {
    std::string native;
    if (!SjisToUtf8(a, native)) return false;
    args.push_back(native);
  }
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) return false;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string nativeDir;
  if (!Directory.empty()) {
    struct stat st {};
    if (!SjisToUtf8(Directory, nativeDir) || ::stat(nativeDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      posix_spawn_file_actions_destroy(&actions);
      return false;
    }
    posix_spawn_file_actions_addchdir_np(&actions, nativeDir.c_str());
  }
  pid_t pid = 0;
  const bool searched = nativeProgram.find('/') == std::string::npos;
  const int rc = searched ? posix_spawnp(&pid, nativeProgram.c_str(), &actions, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, nativeProgram.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  Children.push_back(pid);
  return true;
}

bool TConsoleBackend::KeyDown(int VirtualKey) {
  if (VirtualKey != VK_ESCAPE) return false;
  if (!RunWatching) {
    // Single keys from the first question on; what was typed before it is
    // the shell's.
    RunWatching = 1;
    SetSingleKeys(true);
    NoteInputNotOurs();
  }
  if (AbortSignalled || EscapeSeen) return true;
  EscapeSeen = LoneEscapePressed();
  return EscapeSeen;
}

void TConsoleBackend::ConsoleMessage(const std::string& Text, bool Problem) {
  if (Problem) {
    PrintError(SjisToUtf8Lossy(Text));
  } else {
    PrintLine(Text);
  }
}

void TConsoleBackend::ArgumentRefused(int Index, const std::string& Reason) {
  if (Index < 1 || static_cast<size_t>(Index) > TypedArgs.size()) return;
  const size_t i = static_cast<size_t>(Index) - 1;
  // The argument's own bytes: the user sees it as typed.
  PrintError(TypedArgs[i] + SjisToUtf8Lossy(std::string("：") +
                                            (NamedArgs[i] ? Reason : ArgumentNotSjisReason)));
}

std::string TConsoleBackend::EscapeStandIn() {
  switch (AbortSignalled) {
    case SIGINT: return "Ctrl-C";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return std::string();
  }
}

int TConsoleBackend::ExitCode(int Status) { return Status; }

void TConsoleBackend::ReapChildren() {
  for (size_t i = 0; i < Children.size();) {
    int status = 0;
    if (waitpid(Children[i], &status, WNOHANG) != 0) {
      Children.erase(Children.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void InstallPlatformBackend(int argc, char** argv) {
  // Beyond a file-size limit a write fails (EFBIG) as on a full disk, so the
  // program's own failure paths run rather than the program being killed in
  // the middle of a file.
  signal(SIGXFSZ, SIG_IGN);
  static TConsoleBackend* backend = nullptr;
  if (!backend) backend = new TConsoleBackend(argc, argv);
  SetBackend(backend);
}

}  // namespace vcl
