// Output file names: a running number, the separator text, the source file
// name and the name text, joined by one of the naming schemes.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace separator {

/// The texts an output name is joined from: "number" is the frame's number
/// text, "base" the source file name without its extension, "name" the
/// output's name text ("" for the single output of a frame without one).
struct TNameTexts {
  const std::string& Number;
  const std::string& Base;
  const std::string& Name;
  const std::string& Sep;
};

/// One naming scheme: the caption of its item in the window's list and the
/// output name it joins, the parts without anything else between them.
struct TNameScheme {
  const char* Caption;
  std::string (*Join)(const TNameTexts& T);
};

/// The naming schemes in the order of NameScheme, the window's list and the
/// settings file's clamp taken from it; a new scheme is one more row.
inline constexpr TNameScheme NameSchemes[] = {
    {"数値＋区切り文字＋元ファイル名", [](const TNameTexts& T) { return T.Number + T.Sep + T.Base; }},
    {"元ファイル名＋区切り文字＋数値", [](const TNameTexts& T) { return T.Base + T.Sep + T.Number; }},
    {"元ファイル名＋区切り文字＋補助文字ファイル名",
     [](const TNameTexts& T) { return T.Base + T.Sep + (T.Name.empty() ? T.Number : T.Name); }},
    {"数値＋区切＋元ファイル名＋区切＋補助文字ファイル名",
     [](const TNameTexts& T) { return T.Number + T.Sep + T.Base + (T.Name.empty() ? "" : T.Sep + T.Name); }},
    {"元ファイル名＋区切＋数値＋区切＋補助文字ファイル名",
     [](const TNameTexts& T) { return T.Base + T.Sep + T.Number + (T.Name.empty() ? "" : T.Sep + T.Name); }},
    {"補助文字ファイル名", [](const TNameTexts& T) { return T.Name.empty() ? T.Base + T.Sep + T.Number : T.Name; }},
    {"数値＋区切り文字＋補助文字ファイル名",
     [](const TNameTexts& T) { return T.Number + (T.Name.empty() ? "" : T.Sep + T.Name); }},
};
inline constexpr int32_t NameSchemeCount = static_cast<int32_t>(std::size(NameSchemes));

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
