// A file opened for reading or writing through the platform, named by a
// Shift-JIS path. Unbuffered: callers move large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

class TFile {
 public:
  enum class TMode {
    Read,            // an existing file
    CreateTruncate,  // create, or empty an existing file
    CreateNew,       // create only when nothing of that name exists, never through a link
  };

  TFile() = default;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  ~TFile();

  /// False when the file could not be opened in that mode, and for anything
  /// but a regular file (a pipe, a device, a folder), which is never waited on.
  bool Open(const std::string& Path, TMode Mode);
  /// Up to Count bytes; the number read (0 at the end), -1 on an error.
  int64_t Read(void* Buffer, size_t Count);
  /// All Count bytes or false.
  bool Write(const void* Buffer, size_t Count);
  /// The file's present size in bytes, -1 on an error.
  int64_t Size() const;
  /// Closes the file; false when pending data could not be stored.
  bool Close();
  bool IsOpen() const { return Handle >= 0; }

 private:
  intptr_t Handle = -1;
};

/// Lets a file that exists be rewritten or deleted: clears the Windows
/// read-only attribute, which alone would refuse both. POSIX permissions are
/// left as the user set them. False when the file is missing or stays marked.
bool ClearReadOnly(const std::string& Path);

/// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& Path, std::string& Content);

/// Why the last TFile operation or RenameFileReplacing that failed did so,
/// for the messages that name a failure: the system's own words (on Windows
/// in the user's language), or ours when the system gave none (a name with
/// no form on the file system, something that is no regular file). Kept
/// until the next such failure; read it right after the failed call.
std::string LastFileError();
/// Our own reasons, for every platform and for callers that name the same
/// case.
inline constexpr const char* NoFileNameReason = "この名前はファイル名になりません";
inline constexpr const char* NotAFileReason = "通常のファイルではありません";

namespace detail {
/// The platform halves keep the reason for LastFileError: Code the system's
/// error number, or 0 with Text, a Shift-JIS reason of our own.
void NoteFileError(int Code, const char* Text = nullptr);
}  // namespace detail

/// True when the name holds something that is not a file: a folder, a pipe,
/// a device, also behind a link. A missing name or a dangling link holds none.
bool HoldsNonFile(const std::string& Path);
/// True when a file of that name exists that this program may not write: its
/// permissions (POSIX) or its read-only mark (Windows) refuse it.
bool IsReadOnlyFile(const std::string& Path);

enum class TReplaceResult {
  Replaced,  // the name now holds the new content, whole
  Kept,      // nothing was written: the name holds what it held before
  Failed,    // the content could not be stored whole; the name holds what it held before
};

/// Writes a file whole or not at all, as every file of both programs is
/// written: Write puts the content into a new file beside Path (".~", the
/// first characters of Path's file name and hexadecimal digits, no longer
/// than that file name, so that it fits wherever Path fits; created
/// exclusively, never through a link), which takes the name Path in one
/// rename once it is complete and closed. A name that holds no file (HoldsNonFile) is never replaced, nor,
/// with KeepReadOnly, a file this program may not write. The temporary file
/// never stays: not after a failure, nor when Write throws. Kept when no
/// temporary file could be made, the name may not be replaced or the rename
/// failed; Failed when Write returned false or the file could not be closed.
TReplaceResult ReplaceFile(const std::string& Path, const std::function<bool(TFile&)>& Write,
                           bool KeepReadOnly = false);
/// The same with the bytes given.
TReplaceResult ReplaceFile(const std::string& Path, const std::string& Content, bool KeepReadOnly = false);

}  // namespace vcl
