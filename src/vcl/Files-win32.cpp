/*
 * Implements TFile and the name tests on Windows. Shift-JIS paths become UTF-16 for the
 * wide-character calls, and a name without that form is refused before any call. Handle keeps the
 * HANDLE as an integer, -1 when closed. Failures leave the system's words in LastError, taken from
 * FormatMessage and converted to Shift-JIS.
 */
#include <windows.h>
#undef DeleteFile  // our vcl::DeleteFile, not the ANSI/wide macro

#include <string>

#include "vcl/Files.h"
#include "vcl/SysUtils.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {

bool NativePath(const std::string& Path, std::wstring& Out) {
  // A NUL inside the converted name would end it early at the system call, so such a name is
  // refused.
  return !Path.empty() && SjisToWide(Path, Out) && Out.find(L'\0') == std::wstring::npos;
}

HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The system's reason for its last failure, in the user's language.
std::string SystemError() { return detail::SystemErrorText(static_cast<int>(GetLastError())); }

// INVALID_FILE_ATTRIBUTES stands for both a missing file and an unconvertible name, so callers see
// either as nothing there.
DWORD Attributes(const std::string& Path) {
  std::wstring native;
  if (!NativePath(Path, native)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(native.c_str());
}

}  // namespace

TFile::~TFile() { Close(); }

bool TFile::Open(const std::string& Path, TMode Mode) {
  Close();
  LastError.clear();
  std::wstring native;
  if (!NativePath(Path, native)) {
    LastError = NoFileNameReason;
    return false;
  }
  // The defaults are for writing. Share 0 keeps every other opener out while the file is written;
  // Read lets other readers in only.
  DWORD access = GENERIC_WRITE;
  DWORD disposition = CREATE_ALWAYS;
  DWORD share = 0;
  switch (Mode) {
    case TMode::Read:
      access = GENERIC_READ;
      disposition = OPEN_EXISTING;
      share = FILE_SHARE_READ;
      break;
    case TMode::CreateTruncate:
      disposition = CREATE_ALWAYS;
      break;
    case TMode::CreateNew:
      disposition = CREATE_NEW;  // fails on anything existing, links included
      break;
  }
  HANDLE h = CreateFileW(native.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    LastError = SystemError();
    return false;
  }
  // Only files on a disk: a pipe or a device (CON, COM1) under a file's name
  // is refused like an unreadable file.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    LastError = NotAFileReason;
    CloseHandle(h);
    return false;
  }
  Handle = reinterpret_cast<intptr_t>(h);
  return true;
}

int64_t TFile::Read(void* Buffer, size_t Count) {
  if (Handle < 0) return -1;
  // ReadFile takes a 32-bit count, so one call reads at most 1 GiB (0x40000000 bytes). The caller
  // sees a short count and reads again.
  const DWORD want = Count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(Count);
  DWORD got = 0;
  if (!ReadFile(AsHandle(Handle), Buffer, want, &got, nullptr)) {
    LastError = SystemError();
    return -1;
  }
  return got;
}

bool TFile::Write(const void* Buffer, size_t Count) {
  if (Handle < 0) return false;
  const char* p = static_cast<const char*>(Buffer);
  while (Count > 0) {
    // Writes in pieces of at most 1 GiB; for example, 3 GiB takes at least three calls.
    const DWORD chunk = Count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(Count);
    DWORD done = 0;
    // A call that stores nothing counts as a failure, so the loop can never spin forever.
    if (!WriteFile(AsHandle(Handle), p, chunk, &done, nullptr) || done == 0) {
      LastError = SystemError();
      return false;
    }
    p += done;
    Count -= done;
  }
  return true;
}

int64_t TFile::Size() const {
  LARGE_INTEGER size;
  if (Handle < 0 || !GetFileSizeEx(AsHandle(Handle), &size)) return -1;
  return size.QuadPart;
}

bool TFile::Close() {
  if (Handle < 0) return true;
  const BOOL ok = CloseHandle(AsHandle(Handle));
  Handle = -1;
  if (!ok) LastError = SystemError();
  return ok != 0;
}

namespace detail {

std::string SystemErrorText(int Code) {
  wchar_t* words = nullptr;
  // The system allocates the buffer, which LocalFree releases below; language 0 lets the system
  // choose the language.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(Code), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = n > 0 && words ? std::wstring(words, n) : std::wstring();
  if (words) LocalFree(words);
  // One line in a message: the system ends its words with a line break.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  // With no words from the system, the number alone names the error, such as "Windows error 5".
  // The lossy conversion keeps a message even when a character has no Shift-JIS form.
  return text.empty() ? "Windows error " + std::to_string(Code) : WideToSjisLossy(text);
}

}  // namespace detail

bool ClearReadOnly(const std::string& Path) {
  std::wstring native;
  if (!NativePath(Path, native)) return false;
  const DWORD a = GetFileAttributesW(native.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  // A file without the mark needs no change. Otherwise only the read-only bit is cleared, and the
  // other attributes are written back as they were.
  if (!(a & FILE_ATTRIBUTE_READONLY)) return true;
  return SetFileAttributesW(native.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) != 0;
}

bool HoldsNonFile(const std::string& Path) {
  // (Device names such as CON are refused by the callers before.)
  const DWORD a = Attributes(Path);
  // Only folders count here, unlike the POSIX test, which also reports pipes and devices.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsReadOnlyFile(const std::string& Path) {
  const DWORD a = Attributes(Path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY);
}

bool FileExists(const std::string& Path) {
  const DWORD a = Attributes(Path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& Path) {
  const DWORD a = Attributes(Path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& Path) {
  std::wstring native;
  return NativePath(Path, native) && DeleteFileW(native.c_str()) != 0;
}

bool RemoveDir(const std::string& Path) {
  std::wstring native;
  return NativePath(Path, native) && RemoveDirectoryW(native.c_str()) != 0;
}

}  // namespace vcl
