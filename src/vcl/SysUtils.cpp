/*
 * Splits and edits Shift-JIS path texts without touching the file system. NameStart and
 * ExtensionDot walk the bytes as code page 932 does, stepping over both bytes of a two-byte
 * character so that its trail byte is never taken for a delimiter, a dot or a letter. The Extract
 * and Change functions cut Path at the indexes those two return.
 */
#include "vcl/SysUtils.h"

#include "vcl/Encoding.h"

namespace vcl {

namespace {

bool IsDelimiter(char c) {
#ifdef _WIN32
  // On Windows the colon counts as a delimiter, so in "C:a.txt" the name starts after the drive.
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '/';
#endif
}

// Index just after the last delimiter of Path (0 when there is none), walking
// it by code page 932 as the file system splits path names.
size_t NameStart(std::string_view Path) {
  size_t start = 0;
  for (size_t i = 0; i < Path.size();) {
    const unsigned char b = static_cast<unsigned char>(Path[i]);
    if (IsCp932LeadByte(b)) {
      // A lead byte in the last place pushes i past the size, which ends the loop.
      i += 2;
      continue;
    }
    if (IsDelimiter(Path[i])) start = i + 1;
    ++i;
  }
  return start;
}

// Index of the last "." of the file name, or npos.
size_t ExtensionDot(std::string_view Path) {
  size_t dot = std::string_view::npos;
  // Only the name part is searched, so "a.b\c" has no extension.
  const size_t start = NameStart(Path);
  for (size_t i = start; i < Path.size();) {
    const unsigned char b = static_cast<unsigned char>(Path[i]);
    if (IsCp932LeadByte(b)) {
      i += 2;
      continue;
    }
    if (Path[i] == '.') dot = i;
    ++i;
  }
  return dot;
}

}  // namespace

std::string ExtractFilePath(std::string_view Path) { return std::string(Path.substr(0, NameStart(Path))); }

std::string ExtractFileName(std::string_view Path) { return std::string(Path.substr(NameStart(Path))); }

std::string ExtractFileExt(std::string_view Path) {
  const size_t dot = ExtensionDot(Path);
  return dot == std::string_view::npos ? std::string() : std::string(Path.substr(dot));
}

std::string ChangeFileExt(std::string_view Path, std::string_view Ext) {
  const size_t dot = ExtensionDot(Path);
  // "a.txt" with ".bak" gives "a.bak", and "a" with ".bak" gives "a.bak" too.
  std::string result(Path.substr(0, dot == std::string_view::npos ? Path.size() : dot));
  result += Ext;
  return result;
}

std::string IncludeTrailingPathDelimiter(std::string_view Path) {
  std::string result(Path);
  // NameStart equals the size when the path ends with a delimiter, so "C:" on Windows gets none
  // added; an empty path becomes the delimiter alone.
  if (result.empty() || NameStart(Path) != Path.size()) result += PathDelim;
  return result;
}

std::string UpperCase(std::string_view S) {
  std::string result(S);
  for (size_t i = 0; i < result.size();) {
    const unsigned char b = static_cast<unsigned char>(result[i]);
    if (IsCp932LeadByte(b)) {
      i += 2;
      continue;
    }
    if (b >= 'a' && b <= 'z') result[i] = static_cast<char>(b - 'a' + 'A');
    ++i;
  }
  return result;
}

}  // namespace vcl
