/*
 * Converts Shift-JIS (code page 932) to and from UTF-8 with iconv, opening a new descriptor on
 * each call. Any invalid or unconvertible input fails the whole text.
 */
#include <iconv.h>

#include <cerrno>
#include <mutex>

#include "vcl/Encoding.h"

namespace vcl {

namespace {

bool Convert(const char* to, const char* from, std::string_view S, std::string& Out) {
  Out.clear();
  if (S.empty()) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  // Four output bytes per input byte plus slack. If that is still too little room, iconv fails and
  // so does the call.
  result.resize(S.size() * 4 + 16);
  char* in = const_cast<char*>(S.data());
  size_t inLeft = S.size();
  char* out = result.data();
  size_t outLeft = result.size();
  bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
  // Flushes the converter's final shift state into the output.
  if (ok) ok = iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (!ok) return false;
  result.resize(result.size() - outLeft);
  Out = std::move(result);
  return true;
}

}  // namespace

bool SjisToUtf8(std::string_view S, std::string& Out) { return Convert("UTF-8", "CP932", S, Out); }

bool Utf8ToSjis(std::string_view S, std::string& Out) { return Convert("CP932", "UTF-8", S, Out); }

}  // namespace vcl
