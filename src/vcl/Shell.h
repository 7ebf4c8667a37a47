// Shell services: files dropped onto a window, the user's special folders and
// starting another program.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

class TForm;

/// A drop of files onto a form, as WM_DROPFILES hands it over.
using HDROP = uintptr_t;

/// Whether the form takes files dropped onto it (WM_DROPFILES).
void DragAcceptFiles(TForm& Form, bool Accept);
/// With Index 0xFFFFFFFF: the number of dropped names. Otherwise copies name
/// Index into Buffer, cut to Size - 1 bytes and ended by a NUL byte, and gives
/// the number of bytes copied (0 for an index out of range).
unsigned DragQueryFile(HDROP Drop, unsigned Index, char* Buffer, unsigned Size);
/// Releases the drop; its names are gone afterwards.
void DragFinish(HDROP Drop);

inline constexpr int CSIDL_PERSONAL = 0x05;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;

/// The path of one of the user's special folders (without a final delimiter
/// as a rule); false, and Path "", when it cannot be found.
bool SHGetSpecialFolderPath(TForm* Owner, int Folder, std::string& Path);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

/// Starts File with the shell's Verb ("OPEN"): File a program path, possibly
/// enclosed in double quotes, Parameters its command line in the platform's
/// form, Directory its working folder ("" for the caller's). Does not wait for
/// the program. False when it could not be started.
bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                  const std::string& Directory, int ShowCmd);

}  // namespace vcl
