// Shared pieces of Brenvolt's window and run tests (Brenvolt_test,
// SeparatorSettings_test), no tests of their own: a temporary program folder,
// the scripted backend pointing at it, the settings file by its layout, and
// small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "separator/SeparatorSettings.h"
#include "support/TestFiles.h"
#include "vcl/Forms.h"
#include "vcl/TestBackend.h"

namespace separator {

/// Shift-JIS bytes (the programs' paths) to the host's UTF-8, for std::filesystem.
std::string Native(const std::string& Sjis);

inline std::string ReadFile(const std::string& Path) {
  std::ifstream in(Native(Path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& Path, const std::string& Content) {
  std::ofstream(Native(Path), std::ios::binary) << Content;
}

/// The lines of a text file written with CR LF, without their ends.
inline std::vector<std::string> ReadLines(const std::string& Path) {
  const std::string text = ReadFile(Path);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

/// Lines of the settings file by their place in its layout.
using TSettingsLines = std::map<TSettingsLine, std::string>;

/// The settings file as the program writes it with its defaults, these lines
/// replaced (each line ended CR LF).
std::string SettingsText(const TSettingsLines& Lines);

/// A fresh program folder per test with the scripted backend installed; the
/// program file is <folder>/Brenvolt (it need not exist).
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Backend.ExePath = Dir + "Brenvolt";
    vcl::Application().Initialize();
  }

  std::string Path(const std::string& Name) const { return Dir + Name; }
  std::string SettingsPath() const { return Dir + "Brenvolt.dat"; }
  /// Line Line of the settings file in the program folder; "" when it has none.
  std::string SavedSetting(TSettingsLine Line) const {
    const std::vector<std::string> lines = ReadLines(SettingsPath());
    return static_cast<size_t>(Line) <= lines.size() ? lines[Line - 1] : std::string();
  }
  void MakeFolder(const std::string& Name) const { std::filesystem::create_directories(Native(Dir + Name)); }
  bool Exists(const std::string& Name) const { return std::filesystem::exists(Native(Dir + Name)); }
  /// The names in a folder of the program folder, sorted.
  std::vector<std::string> Listing(const std::string& Sub = "") const;

  jwwtest::TTempDir Temp;
  std::string Dir = Temp.Path();
  vcl::TTestBackend Backend;
  vcl::TScopedBackend Scope{Backend};
};

}  // namespace separator
