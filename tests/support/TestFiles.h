// Scratch files for tests: a private temporary folder removed at the end of
// the test, whole-file reads and writes, and the limits a test may set.
#pragma once

#include <string>
#include <string_view>

#include "jww/Context.h"

namespace jwwtest {

/// A new empty folder under the system's temporary folder; removed with all
/// it holds when the object goes.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  /// The folder, ending with '/'.
  const std::string& Path() const { return Folder; }
  /// Path() + Name.
  std::string File(std::string_view Name) const { return Folder + std::string(Name); }

 private:
  std::string Folder;
};

/// Writes Bytes as the whole file; false on failure.
bool WriteFileBytes(const std::string& Path, std::string_view Bytes);
/// The whole file, or "" when it cannot be read.
std::string ReadFileBytes(const std::string& Path);
bool PathExists(const std::string& Path);

/// A build with AddressSanitizer: its programs, built with the test, take
/// more address space than a test of their memory may allow.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/// While it lives, a write that takes any file of this process beyond Bytes
/// fails as on a full disk (the limit of the file size; the signal it raises
/// is ignored meanwhile).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(unsigned long Bytes);
  ~TFileSizeLimit();
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  unsigned long OldSoft = 0;
  void (*OldHandler)(int) = nullptr;
};

/// Sets Context as the separator sets its drawing's: embedded images are
/// extracted into Folder and their list kept; the list starts empty.
void ExtractImagesInto(jww::TJwwContext& Context, const std::string& Folder);

}  // namespace jwwtest
