// The helpers of BrenvoltTesting.h that need more than a line.
#include "BrenvoltTesting.h"

#include <algorithm>

#include "separator/SeparatorWindow.h"
#include "vcl/Encoding.h"

namespace separator {

std::string Native(const std::string& Sjis) {
  std::string out;
  EXPECT_TRUE(vcl::SjisToUtf8(Sjis, out)) << "not Shift-JIS: " << Sjis;
  return out;
}

std::string SettingsText(const TSettingsLines& Lines) {
  // The defaults from the program itself: a window without a settings file,
  // closed.
  jwwtest::TTempDir temp;
  const std::string path = temp.Path() + "defaults.dat";
  TForm1 form;
  form.LoadSettings("");
  EXPECT_TRUE(form.SaveSettings(path));
  std::vector<std::string> lines = ReadLines(path);
  EXPECT_EQ(lines.size(), static_cast<size_t>(SettingsLineCount));
  lines.resize(SettingsLineCount);
  for (const auto& [line, value] : Lines) lines[line - 1] = value;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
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
