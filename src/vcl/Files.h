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
  /// The reason of an earlier failure goes.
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
  /// Why this file's last operation that failed did so, for the messages
  /// that name a failure: the system's own words (on Windows in the user's
  /// language), or ours when the system gave none (a name with no form on
  /// the file system, something that is no regular file). "" before any.
  const std::string& Error() const { return LastError; }

 private:
  intptr_t Handle = -1;
  std::string LastError;
};

/// The outcome of a file operation that is done or not: false with the
/// reason, in the words TFile::Error gives.
struct TFileResult {
  bool Ok = true;
  std::string Reason;  // "" when done, and when no reason is known
  explicit operator bool() const { return Ok; }
};

/// Lets a file that exists be rewritten or deleted: clears the Windows
/// read-only attribute, which alone would refuse both. POSIX permissions are
/// left as the user set them. False when the file is missing or stays marked.
bool ClearReadOnly(const std::string& Path);

/// Our own reasons, for every platform and for callers that name the same
/// case.
inline constexpr const char* NoFileNameReason = "この名前はファイル名になりません";
inline constexpr const char* NotAFileReason = "通常のファイルではありません";

namespace detail {
/// The system's words, in Shift-JIS, for its error number Code (errno, or
/// GetLastError on Windows).
std::string SystemErrorText(int Code);
}  // namespace detail

/// Renames the file From to To, in one step replacing a file To (not a
/// folder); both in one folder. False when nothing was renamed.
TFileResult RenameFileReplacing(const std::string& From, const std::string& To);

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
/// What ReplaceFile did, and for Kept and Failed why, in the words
/// TFile::Error gives ("" when Write failed without the file failing).
struct TReplaceOutcome {
  TReplaceResult Result = TReplaceResult::Kept;
  std::string Reason;
  bool operator==(TReplaceResult R) const { return Result == R; }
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
TReplaceOutcome ReplaceFile(const std::string& Path, const std::function<bool(TFile&)>& Write,
                            bool KeepReadOnly = false);
/// The same with the bytes given.
TReplaceOutcome ReplaceFile(const std::string& Path, const std::string& Content, bool KeepReadOnly = false);

}  // namespace vcl
