/*
 * Implements TFile and the name tests on POSIX. Each Shift-JIS path becomes UTF-8, and a name
 * without that form is refused before any system call. Open, Read and Write retry calls
 * interrupted by a signal, and failures leave the system's words in LastError. Handle holds the
 * descriptor, -1 when closed, and each method checks it first.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vcl/Encoding.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

bool NativePath(const std::string& Path, std::string& Out) {
  // A NUL inside the name would cut it short at the system call, so it counts as no name.
  return !Path.empty() && SjisToUtf8(Path, Out) && Out.find('\0') == std::string::npos;
}

}  // namespace

namespace detail {

// The C locale's words (no locale is set): plain ASCII, valid Shift-JIS.
std::string SystemErrorText(int Code) { return std::strerror(Code); }

}  // namespace detail

TFile::~TFile() { Close(); }

bool TFile::Open(const std::string& Path, TMode Mode) {
  Close();
  LastError.clear();
  std::string native;
  if (!NativePath(Path, native)) {
    LastError = NoFileNameReason;
    return false;
  }
  // Without blocking: a FIFO or a device under a file's name would otherwise
  // hold the open until some other program serves it. Only regular files are
  // taken, so such a name is refused like an unreadable file.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (Mode) {
    case TMode::Read:
      flags |= O_RDONLY;
      break;
    case TMode::CreateTruncate:
      flags |= O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case TMode::CreateNew:
      flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
      break;
  }
  int fd;
  do {
    fd = ::open(native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    LastError = detail::SystemErrorText(errno);
    return false;
  }
  struct stat st {};
  // Clears O_NONBLOCK once the file is open, so later reads and writes block as usual. A failure
  // here closes the descriptor.
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    LastError = detail::SystemErrorText(errno);
    ::close(fd);
    return false;
  }
  // The type can only be checked now, after the non-blocking open. A FIFO or device is refused
  // with our own reason.
  if (!S_ISREG(st.st_mode)) {
    LastError = NotAFileReason;
    ::close(fd);
    return false;
  }
  Handle = fd;
  return true;
}

int64_t TFile::Read(void* Buffer, size_t Count) {
  if (Handle < 0) return -1;
  ssize_t n;
  do {
    n = ::read(static_cast<int>(Handle), Buffer, Count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) LastError = detail::SystemErrorText(errno);
  return n;
}

bool TFile::Write(const void* Buffer, size_t Count) {
  if (Handle < 0) return false;
  const char* p = static_cast<const char*>(Buffer);
  // write may store fewer bytes than asked, so the loop goes on from where it stopped until all
  // are written.
  while (Count > 0) {
    const ssize_t n = ::write(static_cast<int>(Handle), p, Count);
    if (n < 0) {
      if (errno == EINTR) continue;
      LastError = detail::SystemErrorText(errno);
      return false;
    }
    p += n;
    Count -= static_cast<size_t>(n);
  }
  return true;
}

int64_t TFile::Size() const {
  struct stat st {};
  if (Handle < 0 || ::fstat(static_cast<int>(Handle), &st) != 0) return -1;
  return st.st_size;
}

bool TFile::Close() {
  if (Handle < 0) return true;
  const int rc = ::close(static_cast<int>(Handle));
  // The handle is reset even when close fails, so a later Close or the destructor does not close
  // it again.
  Handle = -1;
  if (rc != 0) LastError = detail::SystemErrorText(errno);
  return rc == 0;
}

// POSIX has no read-only mark to clear, so this only reports whether something other than a folder
// exists.
bool ClearReadOnly(const std::string& Path) { return FileExists(Path); }

bool HoldsNonFile(const std::string& Path) {
  std::string native;
  struct stat st {};
  return NativePath(Path, native) && ::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool IsReadOnlyFile(const std::string& Path) {
  std::string native;
  struct stat st {};
  return NativePath(Path, native) && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0;
}

bool FileExists(const std::string& Path) {
  std::string native;
  struct stat st {};
  // Anything but a folder counts, including a FIFO or device.
  return NativePath(Path, native) && ::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& Path) {
  std::string native;
  struct stat st {};
  return NativePath(Path, native) && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& Path) {
  std::string native;
  return NativePath(Path, native) && ::unlink(native.c_str()) == 0;
}

bool RemoveDir(const std::string& Path) {
  std::string native;
  return NativePath(Path, native) && ::rmdir(native.c_str()) == 0;
}

}  // namespace vcl
