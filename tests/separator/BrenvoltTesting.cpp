#include "BrenvoltTesting.h"

#include <algorithm>

#include "vcl/Encoding.h"

namespace separator {

std::string Native(const std::string& Sjis) {
  std::string out;
  EXPECT_TRUE(vcl::SjisToUtf8(Sjis, out)) << "not Shift-JIS: " << Sjis;
  return out;
}

std::vector<std::string> ProgramFolderTest::Listing(const std::string& Sub) const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Native(Dir + Sub))) {
    std::string sjis;
    vcl::Utf8ToSjis(e.path().filename().string(), sjis);
    names.push_back(sjis);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace separator
