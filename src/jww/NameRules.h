// The rules for texts that become file names, shared by both programs and the
// drawing model's image files: the two-byte-aware search behind them, the
// characters no output name may hold, and what a name must be to name a file
// of its own on either platform.
#pragma once

#include <string>
#include <string_view>

namespace jww {

/// Byte position (from 1) of the first occurrence of Sub in S that begins on a
/// character boundary of S under the Shift-JIS walking rule; 0 when there is
/// none or either text is empty. The katakana "ソ" (0x83 0x5C) holds no "\".
int MbcsPos(std::string_view Sub, std::string_view S);

/// The 16 one-byte characters no output name, separator text or name
/// parameter may hold, in the order they are tested.
inline constexpr std::string_view ForbiddenNameChars = ",.\\/[]| '\"+*<>?~";

/// True when S holds any of ForbiddenNameChars at a character boundary.
bool HasForbiddenNameChar(std::string_view S);

/// The rule HasForbiddenNameChar tests, as both programs' messages name it:
/// "ファイル名に使えない文字（, . \ / ... ~ と空白）".
std::string ForbiddenNameCharsRule();

/// True when S holds a ":" or a control byte anywhere (neither can be the
/// second byte of a character): no file name may hold one, whatever part of
/// an output name it comes from.
bool HasColonOrControlByte(std::string_view S);

/// Why a text HasColonOrControlByte finds cannot be a name, as both programs'
/// messages give it.
inline constexpr std::string_view ColonOrControlByteReason = "ファイル名に「:」や制御文字は使えないため";

/// True for a name Windows takes for a device whatever follows: the part
/// before its first dot, without the blanks at its end, is CON, PRN, AUX,
/// NUL, COM1 to COM9 or LPT1 to LPT9 in any letter case ("con.txt",
/// "CON .jww").
bool IsDeviceName(std::string_view Name);

/// The names IsDeviceName takes for devices, as both programs' messages name
/// them.
inline constexpr std::string_view DeviceNamesRule =
    "Windows の装置名（CON、PRN、AUX、NUL、COM1～9、LPT1～9）";

/// True when Name may name a file inside a folder: not empty, not "." or
/// "..", no control byte, slash or colon, no backslash as a character of its
/// own (the second byte of a two-byte character may have its value), no
/// device name, not ending in a dot or blank.
bool IsPlainFileName(std::string_view Name);

}  // namespace jww
