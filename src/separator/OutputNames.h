// Output file names: a running number, the separator text, the source file
// name and the name text, joined by one of the naming schemes.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace separator {

/// The captions of the naming schemes, in the order of NameScheme; the
/// scheme of each is the case of that number in OutputName.
inline constexpr const char* NameSchemeCaptions[] = {
    "数値＋区切り文字＋元ファイル名",
    "元ファイル名＋区切り文字＋数値",
    "元ファイル名＋区切り文字＋補助文字ファイル名",
    "数値＋区切＋元ファイル名＋区切＋補助文字ファイル名",
    "元ファイル名＋区切＋数値＋区切＋補助文字ファイル名",
    "補助文字ファイル名",
    "数値＋区切り文字＋補助文字ファイル名",
};
inline constexpr int32_t NameSchemeCount = static_cast<int32_t>(std::size(NameSchemeCaptions));

/// The parts an output name is built from.
struct TOutputNameParts {
  std::string SourceName;  // the source file name, without its folder
  std::string Name;        // the output's name text; "" for a frame without one
  std::string Separator;
  int32_t Number = 0;
  int32_t NameScheme = 0;
  int32_t ZeroPad = 0;
  int32_t FrameCount = 0;   // frames of this drawing
  int32_t StartNumber = 0;
  int32_t NameIndex = 0;    // n of the frame's names
  int32_t NameCount = 1;    // names of the frame
};

/// The output file name without its folder and without ".jww".
std::string OutputName(const TOutputNameParts& Parts);

/// Why Separator cannot be part of an output name ("…ため"), "" when it can:
/// a character of ForbiddenNameChars, a ":" or a control byte, or bytes that
/// are no valid Shift-JIS by themselves. The empty separator is allowed.
std::string SeparatorRefusal(std::string_view Separator);

}  // namespace separator
