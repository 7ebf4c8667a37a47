/*
 * Carries out the Windows half of the same helpers through the wide-character API. NativePath
 * turns each Shift-JIS path into UTF-16, and WideToSjis turns returned paths back. SameFile
 * identifies a file by the volume serial and file index read through an opened handle.
 * CreateNewFolder makes private folders under names built from the process id and the tick count.
 * CreatePrivateFolderIn first builds a TUserOnlySecurity descriptor that admits only the current
 * user, and RemovePrivateFolder deletes the entries it finds and then the folder.
 */
#include <windows.h>
#undef DeleteFile

#include <string>
#include <vector>

#include "vcl/Files.h"
#include "vcl/SysUtils.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {

// Refuses empty and unconvertible paths, and any path holding a NUL, which would end the wide
// string early.
bool NativePath(const std::string& Path, std::wstring& Out) {
  return !Path.empty() && SjisToWide(Path, Out) && Out.find(L'\0') == std::wstring::npos;
}

TDateTime FromSystemTime(const SYSTEMTIME& t) {
  TDateTime v;
  // SYSTEMTIME months and days already start at 1, so the fields copy over unchanged.
  v.Year = t.wYear;
  v.Month = t.wMonth;
  v.Day = t.wDay;
  v.Hour = t.wHour;
  v.Minute = t.wMinute;
  v.Second = t.wSecond;
  return v;
}

}  // namespace

bool NameTaken(const std::string& Path) {
  std::wstring native;
  // The attributes of a link are its own: it is not followed.
  return NativePath(Path, native) && GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TFileResult RenameFileReplacing(const std::string& From, const std::string& To) {
  std::wstring from, to;
  if (!NativePath(From, from) || !NativePath(To, to)) return {false, NoFileNameReason};
  // MOVEFILE_REPLACE_EXISTING lets an existing To be overwritten; on failure the GetLastError code
  // becomes the reason.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return {};
  return {false, detail::SystemErrorText(static_cast<int>(GetLastError()))};
}

bool FileAge(const std::string& Path, TDateTime& Value) {
  std::wstring native;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!NativePath(Path, native) || !GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  FILETIME local;
  SYSTEMTIME st;
  // The last-write time is in UTC; it is converted to local time before it is split into fields.
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st)) return false;
  Value = FromSystemTime(st);
  return true;
}

std::string ExpandFileName(const std::string& Path) {
  std::wstring native;
  if (!NativePath(Path, native)) return Path;
  // Called with no buffer, GetFullPathNameW gives the length needed, counting the terminating NUL.
  const DWORD size = GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
  if (size == 0) return Path;
  std::wstring full(size, L'\0');
  const DWORD n = GetFullPathNameW(native.c_str(), size, full.data(), nullptr);
  // The second call gives the characters written without the NUL, so a result of size or more
  // means the buffer did not hold the path, and Path is returned.
  if (n == 0 || n >= size) return Path;
  full.resize(n);
  std::string out;
  return WideToSjis(full, out) ? out : Path;
}

TDateTime SystemNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return FromSystemTime(st);
}

bool SameFile(const std::string& A, const std::string& B) {
  std::wstring na, nb;
  if (!NativePath(A, na) || !NativePath(B, nb)) return false;
  auto identity = [](const std::wstring& p, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 asks only for attributes, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as
    // well as a file.
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  // Both the volume serial and the 64-bit file index must match, so equal indexes on two volumes
  // do not count as one file.
  return identity(na, ia) && identity(nb, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

namespace {

// Makes a folder of a new name, Stem followed by the process and a count, and
// gives its path with a final delimiter; a name already taken is passed over.
bool CreateNewFolder(const std::wstring& Stem, SECURITY_ATTRIBUTES* Security, bool Hidden, std::string& Path) {
  // Up to 100 names are tried. With process 412 and a tick count of 9000, the stem gets
  // "412-9000", then "412-9001" after a clash.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring candidate =
        Stem + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount() + attempt);
    if (CreateDirectoryW(candidate.c_str(), Security)) {
      // The hidden attribute is set after the folder exists; only CreatePrivateFolderIn asks for
      // it.
      if (Hidden) SetFileAttributesW(candidate.c_str(), FILE_ATTRIBUTE_HIDDEN);
      if (!WideToSjis(candidate, Path)) {
        RemoveDirectoryW(candidate.c_str());
        Path.clear();
        return false;
      }
      Path += '\\';
      return true;
    }
    // Any failure other than a name already taken ends the search at once.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

}  // namespace

bool CreatePrivateFolder(const std::string& Prefix, std::string& Path) {
  Path.clear();
  std::wstring prefix;
  if (!SjisToWide(Prefix, prefix)) return false;
  wchar_t temp[MAX_PATH + 1];
  // GetTempPathW gives the length without the NUL, or a larger required size when the buffer is
  // too short, so more than MAX_PATH means the path did not fit.
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n == 0 || n > MAX_PATH) return false;
  // The user's own temporary folder is private to the user; a new name that
  // did not exist before is ours alone.
  return CreateNewFolder(std::wstring(temp) + prefix, nullptr, false, Path);
}

namespace {

// A security descriptor that lets the current user alone in, passed on to the
// files made inside and protected from what the parent folder grants.
class TUserOnlySecurity {
 public:
  // If any step fails, Ready stays false and Get gives nullptr.
  TUserOnlySecurity() {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    // This first call only learns the size of the TOKEN_USER record.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The byte size is rounded up to whole DWORDs: 44 bytes take 11, and 45 take 12.
    User.resize((size + 3) / 4);
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, User.data(), size, &size);
    CloseHandle(token);
    if (!known) return;
    PSID sid = reinterpret_cast<TOKEN_USER*>(User.data())->User.Sid;
    // Room for the ACL header, one allow entry and the user's SID.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid);
    Acl.resize((aclSize + 3) / 4);
    PACL acl = reinterpret_cast<PACL>(Acl.data());
    // The inherit flags pass the entry to files and folders made inside, and SE_DACL_PROTECTED
    // keeps out entries the parent folder would pass down.
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, sid) ||
        !InitializeSecurityDescriptor(&Descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&Descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
      return;
    Attributes.nLength = sizeof Attributes;
    Attributes.lpSecurityDescriptor = &Descriptor;
    Attributes.bInheritHandle = FALSE;
    Ready = true;
  }
  SECURITY_ATTRIBUTES* Get() { return Ready ? &Attributes : nullptr; }

 private:
  std::vector<DWORD> User, Acl;  // DWORD: aligned for the records they hold
  SECURITY_DESCRIPTOR Descriptor{};
  SECURITY_ATTRIBUTES Attributes{};
  bool Ready = false;
};

}  // namespace

bool CreatePrivateFolderIn(const std::string& Parent, const std::string& Prefix, std::string& Path) {
  Path.clear();
  std::wstring parent, prefix;
  if ((!Parent.empty() && !NativePath(Parent, parent)) || !SjisToWide(Prefix, prefix) ||
      prefix.find_first_of(L"\\/:") != std::wstring::npos || prefix.find(L'\0') != std::wstring::npos)
    return false;
  // A trailing ':' is left as it is, so a drive-relative "D:" stays as it is.
  if (!parent.empty() && parent.back() != L'\\' && parent.back() != L'/' && parent.back() != L':') parent += L'\\';
  TUserOnlySecurity security;
  // Without the descriptor no folder is made, rather than one with the parent's access.
  if (!security.Get()) return false;
  // The name gets a leading dot, and CreateNewFolder also sets the hidden attribute.
  return CreateNewFolder(parent + L"." + prefix, security.Get(), true, Path);
}

bool RemovePrivateFolder(const std::string& Path) {
  std::wstring native;
  if (!NativePath(Path, native)) return false;
  while (native.size() > 3 && (native.back() == L'\\' || native.back() == L'/')) native.pop_back();
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((native + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // The "." and ".." entries name the folder and its parent, not files inside it.
      if (name == L"." || name == L"..") continue;
      DeleteFileW((native + L"\\" + name).c_str());
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  // RemoveDirectoryW fails while the folder is not empty, so anything left makes the result false.
  return RemoveDirectoryW(native.c_str()) != 0;
}

}  // namespace vcl
