// The backend of the Linux build: no windows. A main form left open after its
// show handler is shown as text on the terminal, where the user changes its
// controls and presses its buttons; without a terminal it is closed as by its
// close box. Status texts are printed as UTF-8 lines, questions are asked on
// the terminal when there is one (and are answered No otherwise), Esc or
// Ctrl-C on the terminal counts as the Esc key, the special folders are the
// user's XDG folders, and programs are started from an argument list, never
// through a shell.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/Backend.h"
#include "vcl/ConsoleBackend.h"
#include "vcl/Encoding.h"
#include "vcl/KeyState.h"
#include "vcl/PlatformBackend.h"
#include "vcl/TextFiles.h"

extern char** environ;

namespace vcl {

namespace {

// The terminal, when the program runs in its foreground: switched to reading
// single keys without echo, and put back however the program ends.
struct termios SavedTerminal;
volatile sig_atomic_t TerminalChanged = 0;
volatile sig_atomic_t Interrupted = 0;
bool EscapeSeen = false;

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

// The first Ctrl-C asks the run to stop before its next drawing; a second one
// ends the program at once.
void OnInterrupt(int Signal) {
  if (Interrupted) {
    OnFatalSignal(Signal);
    return;
  }
  Interrupted = 1;
}

bool OnTerminal() { return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void SetSingleKeys(bool On) {
  if (!TerminalChanged && !On) return;
  struct termios t = SavedTerminal;
  if (On) {
    t.c_lflag &= ~(ICANON | ECHO);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

void PrepareTerminal() {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  if (!OnTerminal() || tcgetattr(STDIN_FILENO, &SavedTerminal) != 0) return;
  TerminalChanged = 1;
  std::atexit(RestoreTerminal);
  for (int s : {SIGTERM, SIGHUP, SIGQUIT}) signal(s, OnFatalSignal);
  SetSingleKeys(true);
}

// Reads the keys typed so far and notes an Esc among them.
void PollTerminal() {
  if (!TerminalChanged) return;
  struct pollfd p {STDIN_FILENO, POLLIN, 0};
  char buffer[64];
  while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == 0x1B) EscapeSeen = true;
    }
  }
}

void PrintLine(const std::string& Sjis) {
  const std::string text = SjisToUtf8Lossy(Sjis);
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

// One line typed on the terminal, in the program's encoding; false at the end
// of input. Keys typed ahead are kept: they are the user's answers.
bool ReadTerminalLine(std::string& Line) {
  Line.clear();
  SetSingleKeys(false);
  std::string native;
  char c;
  ssize_t n = 0;
  while ((n = read(STDIN_FILENO, &c, 1)) == 1 && c != '\n') native += c;
  SetSingleKeys(true);
  EscapeSeen = false;
  if (n != 1 && native.empty()) return false;
  if (!native.empty() && native.back() == '\r') native.pop_back();
  // A line that has no Shift-JIS form counts as empty.
  if (!Utf8ToSjis(native, Line)) Line.clear();
  return true;
}

void Prompt(const std::string& Sjis) {
  const std::string text = SjisToUtf8Lossy(Sjis);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// A caption without the "&" that marks its access key ("&&" is one "&").
std::string PlainCaption(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    out += Caption[i];
  }
  return out;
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
  Prompt("item> ");
  std::string line;
  if (!ReadTerminalLine(line)) return false;
  const int n = std::atoi(line.c_str());
  if (n >= 1 && static_cast<size_t>(n) <= Items.size()) Index = n - 1;
  return true;
}

// The form as a dialog on the terminal: the user changes its controls by
// number, Enter alone presses the default button and Esc the cancel button;
// the end of input leaves the form open for the caller to close.
void RunFormOnTerminal(TForm& Form) {
  std::vector<TControl*> numbered;
  while (Form.Showing()) {
    PrintForm(Form, numbered);
    Prompt("number to change or press, Enter = default button, Esc = cancel> ");
    std::string line;
    if (!ReadTerminalLine(line)) return;
    if (line.find('\x1B') != std::string::npos) {
      if (!Form.DialogKey(VK_ESCAPE)) return;
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
      Form.DialogKey(0x0D);
      continue;
    }
    const int n = std::atoi(line.c_str());
    if (n < 1 || static_cast<size_t>(n) > numbered.size()) continue;
    TControl* c = numbered[static_cast<size_t>(n) - 1];
    switch (c->Kind()) {
      case TControlKind::Edit: {
        Prompt("text> ");
        if (!ReadTerminalLine(line)) return;
        static_cast<TEdit*>(c)->UserSetText(line);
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
  for (int i = 1; i < argc; ++i) Args.push_back(ToSjisOrEmpty(argv[i] ? argv[i] : ""));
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
      PrintLine((name.empty() ? std::string("This program") : name) +
                ": its window is part of the Windows build; without a terminal it closes as by its close box.");
    }
    // However the user left it, the form closes as by its close box.
    if (form->Showing()) form->Close();
  }
  App.Terminate();
}

void TConsoleBackend::ProcessMessages(TApplication&) {
  PollTerminal();
  ReapChildren();
}

void TConsoleBackend::DragAcceptFiles(TForm&, bool) {}

const std::vector<std::string>* TConsoleBackend::DroppedFiles(HDROP) { return nullptr; }

void TConsoleBackend::DragFinish(HDROP) {}

TModalResult TConsoleBackend::MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
  const std::string caption = MsgDlgCaption(Type);
  if (!caption.empty()) PrintLine("[" + caption + "]");
  // The box's lines end with CR LF; the terminal's with LF.
  std::string text;
  for (char c : Msg) {
    if (c != '\r') text += c;
  }
  PrintLine(text);
  if (!(Buttons & mbYes)) return (Buttons & mbOK) ? mrOk : mrCancel;
  if (!TerminalChanged) {
    PrintLine("-> " + MsgDlgButtonCaption(mbNo) + " (no terminal to answer on)");
    return mrNo;
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
  SetSingleKeys(false);
  std::fputs("[y/N] ", stdout);
  std::fflush(stdout);
  std::string answer;
  char c;
  while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') answer += c;
  SetSingleKeys(true);
  EscapeSeen = false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" ? mrYes : mrNo;
}

bool TConsoleBackend::ExecuteSaveDialog(TSaveDialog&) { return false; }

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
  PollTerminal();
  const bool down = EscapeSeen || Interrupted;
  EscapeSeen = false;
  Interrupted = 0;
  return down;
}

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
  static TConsoleBackend* backend = nullptr;
  if (!backend) backend = new TConsoleBackend(argc, argv);
  SetBackend(backend);
}

}  // namespace vcl
