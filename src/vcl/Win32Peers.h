// Inside the Windows backend only: what it keeps for each form and control,
// and the Win32 headers.
//
// The platform layer's headers come first: they use names (WM_DROPFILES,
// HKEY_CLASSES_ROOT, ShellExecute, DragQueryFile, ...) that the Win32 headers
// define as macros, and their declarations must be read before those macros
// exist. In the backend's code the Win32 macros then hold the same values as
// the platform layer's constants.
#pragma once

#include "vcl/Backend.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Shell.h"
#include "vcl/Win32Backend.h"
#include "vcl/Win32Text.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <shellapi.h>
#include <shlobj.h>
#undef DeleteFile
#undef DragQueryFile
#undef ShellExecute
#undef SHGetSpecialFolderPath

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

struct TFormPeer;

/// The window (or windows) of one control.
struct TControlPeer {
  TFormPeer* Owner = nullptr;
  TControl* Control = nullptr;
  /// The control's window; for a radio group its frame.
  HWND Window = nullptr;
  /// A radio group's buttons, in item order.
  std::vector<HWND> Items;
};

/// A form's window and its controls.
struct TFormPeer {
  TWin32Backend* Backend = nullptr;
  TForm* Form = nullptr;
  HWND Window = nullptr;
  HFONT Font = nullptr;
  bool OwnFont = false;
  HBRUSH Background = nullptr;
  COLORREF BackgroundColor = 0;
  bool OwnBackground = false;
  std::vector<std::unique_ptr<TControlPeer>> Controls;
  /// Every child window: its control and, for a radio group's button, the
  /// item index (else -1).
  std::map<HWND, std::pair<TControlPeer*, int>> Children;
  /// The control that had the focus when the window was last deactivated.
  HWND LastFocus = nullptr;
  /// True while the backend itself writes the program's state into a control,
  /// so that the control's notifications are not taken for the user's input.
  bool Syncing = false;
  /// The form object is going away: its controls are no longer there.
  bool Dead = false;
  /// The test hook's signal file (see Win32Backend.h), "" when off.
  std::wstring SignalFile;
  DWORD SignalSince = 0;
};

/// The peer of a form with a window, or nullptr.
TFormPeer* PeerOf(TForm* Form);
/// The form's window, or nullptr.
HWND WindowOf(TForm* Form);

/// A modal message box with the program's button captions (see
/// MsgDlgButtonCaption); the answer's identifier (IDOK, IDYES, ...).
int ShowMessageBox(HWND Owner, const std::string& Text, const std::string& Caption, UINT Flags);

/// The file a test hook's environment variable names (see Win32Backend.h),
/// "" when it is unset or longer than a path may be.
inline std::wstring TestHookFile(const wchar_t* Variable) {
  wchar_t name[MAX_PATH + 1];
  const DWORD n = GetEnvironmentVariableW(Variable, name, MAX_PATH + 1);
  return n == 0 || n > MAX_PATH ? std::wstring() : std::wstring(name, n);
}

}  // namespace vcl
