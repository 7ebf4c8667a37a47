/*
 * Carries out the POSIX half of the path and file helpers. Each function takes a Shift-JIS path
 * and converts it to UTF-8 through NativePath before any system call, and converts a returned path
 * back to Shift-JIS. Times come back as local TDateTime values through FromTime. The
 * private-folder functions make a new folder with mkdtemp, and RemovePrivateFolder unlinks the
 * files in it and then removes the folder.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "vcl/Encoding.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// An empty path, one that does not convert, or one whose UTF-8 holds a NUL byte is refused,
// because the C calls end a name at its first NUL.
bool NativePath(const std::string& Path, std::string& Out) {
  return !Path.empty() && SjisToUtf8(Path, Out) && Out.find('\0') == std::string::npos;
}

TDateTime FromTime(time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  TDateTime v;
  // tm_year counts years from 1900 and tm_mon counts months from 0, hence the offsets; tm_mday
  // already starts at 1.
  v.Year = local.tm_year + 1900;
  v.Month = local.tm_mon + 1;
  v.Day = local.tm_mday;
  v.Hour = local.tm_hour;
  v.Minute = local.tm_min;
  v.Second = local.tm_sec;
  return v;
}

}  // namespace

bool NameTaken(const std::string& Path) {
  std::string native;
  struct stat st {};
  // lstat does not follow a link, so a link whose target is gone still counts as a taken name.
  return NativePath(Path, native) && ::lstat(native.c_str(), &st) == 0;
}

TFileResult RenameFileReplacing(const std::string& From, const std::string& To) {
  std::string from, to;
  if (!NativePath(From, from) || !NativePath(To, to)) return {false, NoFileNameReason};
  // rename replaces an existing To in one step; on failure the errno text becomes the reason.
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return {false, detail::SystemErrorText(errno)};
}

bool FileAge(const std::string& Path, TDateTime& Value) {
  std::string native;
  struct stat st {};
  // stat follows links; a folder is reported as no file, as the header promises.
  if (!NativePath(Path, native) || ::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  Value = FromTime(st.st_mtime);
  return true;
}

std::string ExpandFileName(const std::string& Path) {
  // An absolute path is returned unchanged, and so is an empty one.
  if (Path.empty() || Path[0] == '/') return Path;
  char buffer[PATH_MAX];
  std::string full;
  // When the current folder cannot be read or named in Shift-JIS, Path comes back as it was.
  if (!::getcwd(buffer, sizeof buffer) || !Utf8ToSjis(buffer, full) || full.empty()) return Path;
  // ".." stays: through a link it need not lead where the text says.
  for (size_t i = 0; i < Path.size();) {
    size_t end = Path.find('/', i);
    if (end == std::string::npos) end = Path.size();
    const std::string part = Path.substr(i, end - i);
    if (!part.empty() && part != ".") {
      if (full.back() != '/') full += '/';
      full += part;
    }
    i = end + 1;
  }
  if (Path.back() == '/' && full.back() != '/') full += '/';
  return full;
}

TDateTime SystemNow() { return FromTime(::time(nullptr)); }

bool SameFile(const std::string& A, const std::string& B) {
  std::string na, nb;
  struct stat sa {}, sb {};
  // Equal device and inode numbers mean one file, whichever name or link reached it.
  return NativePath(A, na) && NativePath(B, nb) && ::stat(na.c_str(), &sa) == 0 && ::stat(nb.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CreatePrivateFolder(const std::string& Prefix, std::string& Path) {
  Path.clear();
  std::string prefix;
  if (!SjisToUtf8(Prefix, prefix) || prefix.find('/') != std::string::npos) return false;
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR is used only when it is absolute; otherwise /tmp.
  std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  std::string templ = base + prefix + "XXXXXX";
  // mkdtemp makes the folder new, with mode 0700.
  if (!::mkdtemp(templ.data())) return false;
  // A folder whose name cannot be given back in Shift-JIS is removed, so the caller is not left
  // with a folder it cannot name.
  if (!Utf8ToSjis(templ, Path)) {
    ::rmdir(templ.c_str());
    return false;
  }
  Path += '/';
  return true;
}

bool CreatePrivateFolderIn(const std::string& Parent, const std::string& Prefix, std::string& Path) {
  Path.clear();
  std::string parent, prefix;
  // An empty Parent leaves the template relative, so mkdtemp makes the folder in the current
  // folder.
  if ((!Parent.empty() && !NativePath(Parent, parent)) || !SjisToUtf8(Prefix, prefix) ||
      prefix.find('/') != std::string::npos || prefix.find('\0') != std::string::npos)
    return false;
  if (!parent.empty() && parent.back() != '/') parent += '/';
  // A leading dot hides it; mkdtemp makes it new, with mode 0700.
  std::string templ = parent + "." + prefix + "XXXXXX";
  if (!::mkdtemp(templ.data())) return false;
  if (!Utf8ToSjis(templ, Path)) {
    ::rmdir(templ.c_str());
    Path.clear();
    return false;
  }
  Path += '/';
  return true;
}

bool RemovePrivateFolder(const std::string& Path) {
  std::string native;
  if (!NativePath(Path, native)) return false;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (DIR* d = ::opendir(native.c_str())) {
    while (struct dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      ::unlink((native + '/' + name).c_str());
    }
    ::closedir(d);
  }
  // rmdir fails while anything remains, such as a file unlink could not remove, and the result is
  // then false.
  return ::rmdir(native.c_str()) == 0;
}

}  // namespace vcl
