// File and path helpers of the platform layer. Paths are Shift-JIS texts inside
// the programs; the platform half converts them where they reach the file
// system. The delimiter is '\' on Windows and '/' elsewhere; searches for it
// never match the second byte of a two-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

/// True when a regular file (not a folder) of that path exists.
bool FileExists(const std::string& Path);
/// True when a folder of that path exists.
bool DirectoryExists(const std::string& Path);
/// True when anything of that name exists: a file, a folder or a link
/// (not followed).
bool NameTaken(const std::string& Path);
/// Removes the file; false when it could not be removed.
bool DeleteFile(const std::string& Path);
/// Removes an empty folder; false when it could not be removed.
bool RemoveDir(const std::string& Path);

/// The folder part of Path including its final delimiter ("" when none).
std::string ExtractFilePath(std::string_view Path);
/// The part of Path after its last delimiter.
std::string ExtractFileName(std::string_view Path);
/// The extension from the last "." of the file name, dot included ("" when none).
std::string ExtractFileExt(std::string_view Path);
/// Path with its extension replaced by Ext (which carries its own dot).
std::string ChangeFileExt(std::string_view Path, std::string_view Ext);
/// Path with a delimiter added when it does not already end with one.
std::string IncludeTrailingPathDelimiter(std::string_view Path);
/// Path as a full path: a relative one joined to the current folder, its "."
/// parts dropped. Unchanged when it is empty or already full, or when the
/// current folder cannot be named in Shift-JIS.
std::string ExpandFileName(const std::string& Path);
/// ASCII letters upper-cased; every other byte, both bytes of a two-byte
/// character included, unchanged.
std::string UpperCase(std::string_view S);

/// A local date and time.
struct TDateTime {
  int Year = 0;
  int Month = 0;   // 1..12
  int Day = 0;     // 1..31
  int Hour = 0;    // 0..23
  int Minute = 0;  // 0..59
  int Second = 0;  // 0..59
};

/// The file's last-write time, local; false when no file of that path exists.
bool FileAge(const std::string& Path, TDateTime& Value);
/// The host's current local date and time.
TDateTime SystemNow();
/// The current local date and time as the program's backend gives it.
TDateTime Now();
/// Date and time in the system's short date and long time formats.
std::string DateTimeToStr(const TDateTime& Value);

/// True when both paths name one existing file (links and, where the file
/// system ignores it, letter case resolved).
bool SameFile(const std::string& A, const std::string& B);

/// Creates a new folder that only the user can read, for the program's own
/// temporary files; Path gets it, ending with the delimiter. Prefix starts
/// its name. False when none could be made.
bool CreatePrivateFolder(const std::string& Prefix, std::string& Path);
/// The same in the folder Parent ("" the current folder), and hidden there.
bool CreatePrivateFolderIn(const std::string& Parent, const std::string& Prefix, std::string& Path);
/// Removes a folder made by CreatePrivateFolder with the files in it (it holds
/// no folders). False when something was left.
bool RemovePrivateFolder(const std::string& Path);

}  // namespace vcl
