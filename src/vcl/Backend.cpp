// The platform layer's free routines and classes, handed to the backend.
#include "vcl/Backend.h"

#include <cstdio>
#include <cstring>

#include "vcl/KeyState.h"

namespace vcl {

namespace {

// The backend that every routine below forwards to; not owned, and nullptr until SetBackend
// installs one.
TBackend* Installed = nullptr;

// Zero-padded year, month, day, minute and second, with the hour unpadded; snprintf keeps the text
// within the 64-byte buffer.
std::string DefaultDateTimeText(const TDateTime& Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", Value.Year, Value.Month, Value.Day, Value.Hour,
                Value.Minute, Value.Second);
  return text;
}

}  // namespace

const char* const ArgumentNotSjisReason = "Shift-JIS で表せない文字があるため使えません";

void SetBackend(TBackend* Backend) { Installed = Backend; }

TBackend* CurrentBackend() { return Installed; }

std::string TBackend::DateTimeToStr(const TDateTime& Value) { return DefaultDateTimeText(Value); }

// Dialogs.

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, int /*HelpCtx*/) {
  // Without a backend no box appears and the answer is mrNone, which is neither Yes nor OK.
  if (!Installed) return mrNone;
  return Installed->MessageDlg(Msg, Type, Buttons);
}

// mtCustom and any unlisted value give "", for which the terminal backend prints no caption line.
std::string MsgDlgCaption(TMsgDlgType Type) {
  switch (Type) {
    case TMsgDlgType::mtWarning:
      return "警告";
    case TMsgDlgType::mtError:
      return "エラー";
    case TMsgDlgType::mtInformation:
      return "情報";
    case TMsgDlgType::mtConfirmation:
      return "確認";
    case TMsgDlgType::mtCustom:
      break;
  }
  return std::string();
}

// Button is compared as a single value, so a set holding several buttons gets "".
std::string MsgDlgButtonCaption(TMsgDlgButtons Button) {
  if (Button == mbYes) return "はい(&Y)";
  if (Button == mbNo) return "いいえ(&N)";
  if (Button == mbOK) return "OK";
  if (Button == mbCancel) return "キャンセル";
  return std::string();
}

bool TSaveDialog::Execute() { return Installed && Installed->ExecuteSaveDialog(*this); }

// Registry.

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
  // The key open before is closed first, so a failed open leaves no key open.
  CloseKey();
  if (!Installed || !Installed->RegistryKeyExists(RootKey, Key)) return false;
  IsOpen = true;
  CurrentKey = Key;
  return true;
}

bool TRegistry::ReadString(const std::string& Name, std::string& Value) {
  // Value is cleared on entry and again on failure, so a caller never sees a stale or partial
  // value.
  Value.clear();
  if (!IsOpen || !Installed) return false;
  if (Installed->RegistryReadString(RootKey, CurrentKey, Name, Value)) return true;
  Value.clear();
  return false;
}

void TRegistry::CloseKey() {
  IsOpen = false;
  CurrentKey.clear();
}

// Shell.

void DragAcceptFiles(TForm& Form, bool Accept) {
  if (Installed) Installed->DragAcceptFiles(Form, Accept);
}

unsigned DragQueryFile(HDROP Drop, unsigned Index, char* Buffer, unsigned Size) {
  const std::vector<std::string>* names = Installed ? Installed->DroppedFiles(Drop) : nullptr;
  if (!names) return 0;
  // An index of 0xFFFFFFFF asks for the number of names. Otherwise at most Size-1 bytes are copied
  // and terminated: a 10-byte name with Size 5 gives 4 bytes and returns 4.
  if (Index == 0xFFFFFFFFu) return static_cast<unsigned>(names->size());
  if (Index >= names->size() || !Buffer || Size == 0) return 0;
  const std::string& name = (*names)[Index];
  const size_t n = name.size() < Size - 1 ? name.size() : Size - 1;
  std::memcpy(Buffer, name.data(), n);
  Buffer[n] = '\0';
  return static_cast<unsigned>(n);
}

void DragFinish(HDROP Drop) {
  if (Installed) Installed->DragFinish(Drop);
}

// Path is left empty whenever no folder is given.
bool SHGetSpecialFolderPath(TForm* /*Owner*/, int Folder, std::string& Path) {
  Path.clear();
  if (Installed && Installed->SpecialFolderPath(Folder, Path)) return true;
  Path.clear();
  return false;
}

bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                  const std::string& Directory, int ShowCmd) {
  return Installed && Installed->ShellExecute(Owner, Verb, File, Parameters, Directory, ShowCmd);
}

// Key state.

int16_t GetAsyncKeyState(int VirtualKey) {
  // Only the high bit (0x8000) is ever set, while the key is down.
  return Installed && Installed->KeyDown(VirtualKey) ? static_cast<int16_t>(0x8000) : 0;
}

std::string EscapeStandIn() { return Installed ? Installed->EscapeStandIn() : std::string(); }

// A user who sees no window.

void ConsoleMessage(const std::string& Text, bool Problem) {
  if (Installed) Installed->ConsoleMessage(Text, Problem);
}

void ArgumentRefused(int Index, const std::string& Reason) {
  if (Installed) Installed->ArgumentRefused(Index, Reason);
}

// Without a backend the program ends with 0.
int ExitCodeOf(TExitStatus Status) { return Installed ? Installed->ExitCode(Status) : 0; }

// Date and time.

TDateTime Now() { return Installed ? Installed->Now() : SystemNow(); }

// The installed backend chooses the format; without one, the fixed default format is used.
std::string DateTimeToStr(const TDateTime& Value) {
  return Installed ? Installed->DateTimeToStr(Value) : DefaultDateTimeText(Value);
}

}  // namespace vcl
