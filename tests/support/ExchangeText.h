// The text of "JWC_TEMP.TXT" for tests and tools, typed once: the lines that
// give a paper frame's attributes, and lines joined with CR LF as Jw_cad and
// the frame tool write them (drawings come from tools/EntityBuilder the same
// way). Header only, so that the tools take it without the test library.
#pragma once

#include <string>
#include <vector>

namespace jwwtest {

/// The attribute lines of a paper frame's sides: colour 9, line type 19 and
/// width 200.
inline constexpr const char* FrameColorLine = "lc9";
inline constexpr const char* FrameLineTypeLine = "lt19";
inline constexpr const char* FrameWidthLine = "lw200";

/// The three, in that order.
inline std::vector<std::string> FrameAttributeLines() { return {FrameColorLine, FrameLineTypeLine, FrameWidthLine}; }

/// Each line followed by CR LF.
inline std::string Crlf(const std::vector<std::string>& Lines) {
  std::string s;
  for (const std::string& l : Lines) s += l + "\r\n";
  return s;
}

/// The three frame attribute lines, each with its CR LF.
inline std::string FrameAttributeText() { return Crlf(FrameAttributeLines()); }

/// The lines of a text whose every line ends with CR LF and holds no other
/// CR; false otherwise, and for an empty text.
inline bool CrlfLines(const std::string& Bytes, std::vector<std::string>& Lines) {
  size_t start = 0;
  while (start < Bytes.size()) {
    const size_t lf = Bytes.find('\n', start);
    if (lf == std::string::npos || lf == start || Bytes[lf - 1] != '\r') return false;
    std::string line = Bytes.substr(start, lf - 1 - start);
    if (line.find('\r') != std::string::npos) return false;
    Lines.push_back(line);
    start = lf + 1;
  }
  return !Lines.empty();
}

}  // namespace jwwtest
