// The Windows backend's dialogs, registry, shell folders, program starts and
// date texts.
#include "vcl/Win32Peers.h"

namespace {

// Outside namespace vcl: the Win32 macros of the root keys name the type
// HKEY, which inside it would be the platform layer's own.
HKEY RootKeyOf(uint32_t Root) {
  // Maps the platform layer's root value to the matching Win32 key. Any other value gives nullptr,
  // which OpenReadOnly treats as a failed open instead of passing it to the registry.
  switch (Root) {
    case 0x80000000u:
      return HKEY_CLASSES_ROOT;
    case 0x80000001u:
      return HKEY_CURRENT_USER;
    case 0x80000002u:
      return HKEY_LOCAL_MACHINE;
    default:
      return nullptr;
  }
}

}  // namespace

namespace vcl {

namespace {

// ---- Message boxes ----

// The captions the box's buttons get; the system's own would follow the
// system's language, these are the program's.
struct TButtonCaptions {
  HHOOK Hook = nullptr;
  std::vector<std::pair<int, std::wstring>> Captions;
};
// CaptionHook gets no context pointer, so the state for the one box being shown lives here. It is
// shared with ShowMessageBox, which refills it for every box.
TButtonCaptions PendingCaptions;

// The test hook's note of the box on the screen (see Win32Backend.h).
struct TBoxNote {
  std::wstring File;
  std::wstring Caption, Text;
  UINT_PTR Timer = 0;
};
// ShowMessageBox fills this before the box appears and resets it after the box closes. Timer is
// nonzero only while a note is still to be written.
TBoxNote PendingNote;

// The note's texts come from SjisToWideLossy: no lone surrogate, so never
// empty for want of a UTF-8 form.
std::string Utf8Of(const std::wstring& S) {
  std::string out;
  WideToUtf8(S, out);
  return out;
}

// Runs in the box's own message loop, after the box has been painted: the
// note is written under a temporary name and then renamed, so that a reader
// never sees half of it.
void CALLBACK WriteBoxNote(HWND, UINT, UINT_PTR Timer, DWORD) {
  // The timer fires once: it is killed at once, and a timer that is not the pending one writes
  // nothing.
  KillTimer(nullptr, Timer);
  if (Timer != PendingNote.Timer) return;
  PendingNote.Timer = 0;
  const std::string bytes = Utf8Of(PendingNote.Caption) + "\n" + Utf8Of(PendingNote.Text);
  const std::wstring part = PendingNote.File + L".part";
  // CREATE_ALWAYS truncates any .part left by an earlier box. Share mode 0 keeps other readers out
  // while the file is written.
  HANDLE f = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  // If the write or the rename fails, the partial file is removed. The signal file then keeps the
  // earlier box's note, if there was one.
  if (!ok || !MoveFileExW(part.c_str(), PendingNote.File.c_str(), MOVEFILE_REPLACE_EXISTING))
    DeleteFileW(part.c_str());
}

LRESULT CALLBACK CaptionHook(int Code, WPARAM WParam, LPARAM LParam) {
  // The hook is read before it is cleared below, because CallNextHookEx still needs it.
  HHOOK hook = PendingCaptions.Hook;
  // Only the first activation on the thread counts. The hook is removed then, whatever window it
  // was, so a different window activated first leaves the box with the system's captions.
  if (Code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(WParam);
    wchar_t cls[16] = {};
    if (GetClassNameW(box, cls, 16) && std::wstring(cls) == L"#32770") {
      for (const auto& [id, text] : PendingCaptions.Captions) SetDlgItemTextW(box, id, text.c_str());
      // The note is not written here. The 300 ms timer runs it from the box's own loop, once the
      // box has been painted.
      if (!PendingNote.File.empty()) PendingNote.Timer = SetTimer(nullptr, 0, 300, WriteBoxNote);
    }
    UnhookWindowsHookEx(hook);
    PendingCaptions.Hook = nullptr;
  }
  return CallNextHookEx(hook, Code, WParam, LParam);
}

std::wstring TestBoxSignal() { return TestHookFile(L"VCL_TEST_BOX_SIGNAL"); }

// ---- Registry ----

bool OpenReadOnly(uint32_t Root, const std::string& Key, REGSAM Access, ::HKEY& Out) {
  ::HKEY root = RootKeyOf(Root);
  std::wstring key;
  // A key that is not valid Shift-JIS, or that holds a NUL (which would cut the wide string
  // short), fails instead of opening some other key.
  if (!root || !SjisToWide(Key, key) || key.find(L'\0') != std::wstring::npos) return false;
  return RegOpenKeyExW(root, key.c_str(), 0, Access, &Out) == ERROR_SUCCESS;
}

std::wstring NativeOrEmpty(const std::string& S, bool& Ok) {
  std::wstring out;
  // Ok is assigned, not combined: each call overwrites it. It is false on a failed conversion or
  // an embedded NUL.
  Ok = SjisToWide(S, out) && out.find(L'\0') == std::wstring::npos;
  return out;
}

}  // namespace

TModalResult TWin32Backend::MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
  UINT flags = MB_SETFOREGROUND;
  // Only mbYes and mbCancel choose the layout. mbYes alone gives Yes/No, mbYes|mbCancel gives
  // Yes/No/Cancel, mbOK|mbCancel gives OK/Cancel, and mbNo without mbYes falls to a single OK.
  if (Buttons & mbYes) {
    flags |= (Buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  } else if (Buttons & mbCancel) {
    flags |= MB_OKCANCEL;
  } else {
    flags |= MB_OK;
  }
  switch (Type) {
    case TMsgDlgType::mtWarning:
      flags |= MB_ICONWARNING;
      break;
    case TMsgDlgType::mtError:
      flags |= MB_ICONERROR;
      break;
    case TMsgDlgType::mtInformation:
      flags |= MB_ICONINFORMATION;
      break;
    case TMsgDlgType::mtConfirmation:
      flags |= MB_ICONQUESTION;
      break;
    case TMsgDlgType::mtCustom:
      break;
  }
  HWND owner = static_cast<HWND>(OwnerWindow(nullptr));
  // With no owner window, MB_TASKMODAL keeps the thread's other top-level windows disabled while
  // the box is up.
  if (!owner) flags |= MB_TASKMODAL;
  const std::string caption = Type == TMsgDlgType::mtCustom ? Application().Title : MsgDlgCaption(Type);
  const int answer = ShowMessageBox(owner, Msg, caption, flags);
  // Any other answer, such as 0 from a failed MessageBoxW, becomes mrNone.
  switch (answer) {
    case IDYES:
      return mrYes;
    case IDNO:
      return mrNo;
    case IDOK:
      return mrOk;
    case IDCANCEL:
      return mrCancel;
    default:
      return mrNone;
  }
}

int ShowMessageBox(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags) {
  // All four captions are always set. The hook applies them by identifier, and an identifier the
  // box lacks just fails, so one list serves every layout.
  PendingCaptions.Captions.clear();
  for (const auto& [button, id] : {std::pair{mbYes, IDYES}, std::pair{mbNo, IDNO}, std::pair{mbOK, IDOK},
                                   std::pair{mbCancel, IDCANCEL}})
    PendingCaptions.Captions.push_back({id, SjisToWideLossy(MsgDlgButtonCaption(button))});
  const std::wstring text = SjisToWideLossy(Text);
  const std::wstring caption = SjisToWideLossy(Caption);
  // The variable is read again for each box. An empty file name means no note is written.
  PendingNote = TBoxNote{TestBoxSignal(), caption, text, 0};
  // The hook covers this thread only, so it sees the activation of the box that MessageBoxW is
  // about to create.
  PendingCaptions.Hook = SetWindowsHookExW(WH_CBT, CaptionHook, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(Owner, text.c_str(), caption.c_str(), Flags);
  // If the box was never activated, the hook is still in place. It is removed here so that it
  // cannot rename the buttons of a later window.
  if (PendingCaptions.Hook) {
    UnhookWindowsHookEx(PendingCaptions.Hook);
    PendingCaptions.Hook = nullptr;
  }
  // A box closed within 300 ms leaves its timer pending. Killing it and clearing the note means no
  // note is written for a box that is already gone.
  if (PendingNote.Timer) KillTimer(nullptr, PendingNote.Timer);
  PendingNote = TBoxNote{};
  return answer;
}

bool TWin32Backend::ExecuteSaveDialog(TSaveDialog& Dialog) {
  bool ok = true;
  const std::wstring title = NativeOrEmpty(Dialog.Title, ok);
  std::wstring initialDir = NativeOrEmpty(Dialog.InitialDir, ok);
  // Only InitialDir's own conversion decides this: a directory that cannot be converted is
  // dropped, and the dialog opens at its default folder.
  if (!ok) initialDir.clear();
  const std::wstring defaultExt = NativeOrEmpty(Dialog.DefaultExt, ok);
  // "Text files|*.txt|All|*.*" as the dialog takes it: NUL-separated pairs
  // ended by two NULs.
  std::wstring filter = SjisToWideLossy(Dialog.Filter);
  // For example, "Text|*.txt" becomes "Text\0*.txt" plus two NULs. An empty filter stays empty and
  // is passed as nullptr.
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  if (!filter.empty()) filter.append(2, L'\0');

  std::vector<wchar_t> file(32768, L'\0');
  std::wstring initial = NativeOrEmpty(Dialog.FileName, ok);
  // The initial name is copied only when it leaves room for the closing NUL in the 32768 wide
  // characters. Otherwise the dialog starts with no name.
  if (ok && initial.size() < file.size()) std::copy(initial.begin(), initial.end(), file.begin());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(OwnerWindow(nullptr));
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.Flags = OFN_EXPLORER;
  const std::pair<TOpenOptions, DWORD> options[] = {
      {ofReadOnly, OFN_READONLY},           {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
      {ofHideReadOnly, OFN_HIDEREADONLY},   {ofPathMustExist, OFN_PATHMUSTEXIST},
      {ofFileMustExist, OFN_FILEMUSTEXIST}, {ofEnableSizing, OFN_ENABLESIZING},
  };
  // Each option bit that is set adds its matching OFN flag. Other option bits are ignored.
  for (const auto& [option, flag] : options) {
    if (Dialog.Options & option) ofn.Flags |= flag;
  }
  // A cancel and a dialog error both return false and leave FileName unchanged.
  if (!GetSaveFileNameW(&ofn)) return false;
  // A chosen path that Shift-JIS cannot hold could not be used by the
  // program: taken as a cancel.
  std::string chosen;
  if (!WideToSjis(file.data(), chosen)) return false;
  Dialog.FileName = chosen;
  return true;
}

bool TWin32Backend::RegistryKeyExists(HKEY Root, const std::string& Key) {
  ::HKEY key = nullptr;
  if (!OpenReadOnly(Root, Key, KEY_READ, key)) return false;
  RegCloseKey(key);
  return true;
}

bool TWin32Backend::RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name,
                                       std::string& Value) {
  // Value is cleared first, so every failing path below leaves it empty.
  Value.clear();
  ::HKEY key = nullptr;
  if (!OpenReadOnly(Root, Key, KEY_QUERY_VALUE, key)) return false;
  bool ok = true;
  const std::wstring name = NativeOrEmpty(Name, ok);
  bool found = false;
  if (ok) {
    std::vector<BYTE> data(512);
    // The buffer starts at 512 bytes. On ERROR_MORE_DATA with a reported size of at most 1 MiB, it
    // grows to that size plus one wide character and the query runs again, for at most four tries.
    // A larger value, or four tries that all return ERROR_MORE_DATA, finds nothing.
    for (int attempt = 0; attempt < 4; ++attempt) {
      DWORD type = 0;
      DWORD size = static_cast<DWORD>(data.size());
      // An empty name reads the key's default value.
      const LONG rc = RegQueryValueExW(key, name.empty() ? nullptr : name.c_str(), nullptr, &type, data.data(), &size);
      if (rc == ERROR_MORE_DATA && size <= (1u << 20)) {
        data.resize(size + sizeof(wchar_t));
        continue;
      }
      // Only REG_SZ and REG_EXPAND_SZ are taken. An expandable string comes back with its
      // variables unexpanded.
      if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) break;
      // size is in bytes; an odd byte count loses its last byte.
      std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
      // Stored strings may or may not carry their NUL.
      const size_t end = text.find(L'\0');
      if (end != std::wstring::npos) text.resize(end);
      found = WideToSjis(text, Value);
      break;
    }
  }
  RegCloseKey(key);
  if (!found) Value.clear();
  return found;
}

bool TWin32Backend::SpecialFolderPath(int Folder, std::string& Path) {
  Path.clear();
  LPITEMIDLIST list = nullptr;
  // The shell allocates the item list, and it is freed after the path has been read from it.
  if (SHGetSpecialFolderLocation(nullptr, Folder, &list) != S_OK || !list) return false;
  wchar_t buffer[MAX_PATH + 1] = {};
  const bool got = SHGetPathFromIDListW(list, buffer) != FALSE;
  CoTaskMemFree(list);
  if (!got || !WideToSjis(buffer, Path)) {
    Path.clear();
    return false;
  }
  // An empty path counts as a failure.
  return !Path.empty();
}

bool TWin32Backend::ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File,
                                 const std::string& Parameters, const std::string& Directory, int ShowCmd) {
  std::string program = File;
  // Quotes are stripped only when they enclose the whole name, so "\"C:\\A B\\x.exe\"" becomes
  // C:\A B\x.exe.
  if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
    program = program.substr(1, program.size() - 2);
  bool ok = true;
  // Since each conversion overwrites ok, all collects their results. Any text that fails to
  // convert, or an empty program name, refuses the start before anything runs.
  bool all = true;
  const std::wstring verb = NativeOrEmpty(Verb, ok);
  all = all && ok;
  const std::wstring file = NativeOrEmpty(program, ok);
  all = all && ok && !file.empty();
  const std::wstring parameters = NativeOrEmpty(Parameters, ok);
  all = all && ok;
  const std::wstring directory = NativeOrEmpty(Directory, ok);
  all = all && ok;
  if (!all) return false;
  HINSTANCE r = ShellExecuteW(WindowOf(Owner), verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                              parameters.empty() ? nullptr : parameters.c_str(),
                              directory.empty() ? nullptr : directory.c_str(), ShowCmd);
  // ShellExecuteW reports success with a value above 32; smaller values are error codes.
  return reinterpret_cast<INT_PTR>(r) > 32;
}

std::string TWin32Backend::DateTimeToStr(const TDateTime& Value) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(Value.Year);
  st.wMonth = static_cast<WORD>(Value.Month);
  st.wDay = static_cast<WORD>(Value.Day);
  st.wHour = static_cast<WORD>(Value.Hour);
  st.wMinute = static_cast<WORD>(Value.Minute);
  st.wSecond = static_cast<WORD>(Value.Second);
  wchar_t date[128], time[128];
  std::string text;
  // The user's short date and time format are joined by one space. An out-of-range field makes a
  // formatter fail, which leads to the fallback below.
  if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128) > 0 &&
      GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, 128) > 0 &&
      WideToSjis(std::wstring(date) + L" " + time, text))
    return text;
  // The platform layer's own text is used when either format fails or the result cannot be held in
  // Shift-JIS.
  return TBackend::DateTimeToStr(Value);
}

}  // namespace vcl
