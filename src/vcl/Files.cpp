// What the two platform halves of the file layer share.
#include "vcl/Files.h"

namespace vcl {

bool ReadWholeFile(const std::string& Path, std::string& Content) {
  Content.clear();
  TFile f;
  if (!f.Open(Path, TFile::TMode::Read)) return false;
  char block[65536];
  for (;;) {
    const int64_t n = f.Read(block, sizeof block);
    if (n < 0) return false;
    if (n == 0) break;
    Content.append(block, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace vcl
