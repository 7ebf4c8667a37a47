// Modal message boxes and the file-save dialog.
#pragma once

#include <string>

#include "vcl/Controls.h"

namespace vcl {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

/// Buttons of a message box, combined with |.
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1u << 0;
inline constexpr TMsgDlgButtons mbNo = 1u << 1;
inline constexpr TMsgDlgButtons mbOK = 1u << 2;
inline constexpr TMsgDlgButtons mbCancel = 1u << 3;

/// The answer of a modal box.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

/// Shows Msg in a modal box of that type with those buttons and waits for the
/// answer. The box's caption and button captions are the platform's own
/// (MsgDlgCaption, MsgDlgButtonCaption).
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons, int HelpCtx = 0);

/// "警告", "エラー", "情報", "確認" (none for mtCustom).
std::string MsgDlgCaption(TMsgDlgType Type);
/// "はい(&Y)", "いいえ(&N)", "OK", "キャンセル" for one button.
std::string MsgDlgButtonCaption(TMsgDlgButtons Button);

/// A line as the Linux build prints it (see TBackend::ConsoleMessage):
/// Problem lines go to standard error, and a windowed platform shows them
/// when the run ends.
void ConsoleMessage(const std::string& Text, bool Problem);

/// Options of the file dialogs, combined with |.
using TOpenOptions = unsigned;
inline constexpr TOpenOptions ofReadOnly = 1u << 0;
inline constexpr TOpenOptions ofOverwritePrompt = 1u << 1;
inline constexpr TOpenOptions ofHideReadOnly = 1u << 2;
inline constexpr TOpenOptions ofPathMustExist = 1u << 11;
inline constexpr TOpenOptions ofFileMustExist = 1u << 12;
inline constexpr TOpenOptions ofEnableSizing = 1u << 23;

/// The platform's "save as" dialog. Execute shows it; on confirmation it
/// returns true and FileName holds the chosen full path.
class TSaveDialog : public TObject {
 public:
  std::string Title;
  std::string InitialDir;
  std::string FileName;
  std::string Filter;
  std::string DefaultExt;
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;

  bool Execute();
};

}  // namespace vcl
