// Text files as both programs read and write them: Shift-JIS, one value or
// command per line.
//
// Reading: a line ends at its first CR or LF, the next line begins after the
// next LF, and a Ctrl-Z byte at the start of a line ends the file.
// Writing: every line ends with CR LF.
#pragma once

#include <string>
#include <vector>

namespace vcl {

class TTextLineReader {
 public:
  explicit TTextLineReader(std::string Content) : Data(std::move(Content)) {}

  /// Reads the file whole; false (and no lines) when it cannot be read.
  bool LoadFromFile(const std::string& Path);
  /// True when no line is left: at the end of the data or at a Ctrl-Z that
  /// begins a line.
  bool Eof() const;
  /// The next line without its end; "" once Eof is true.
  std::string ReadLine();

 private:
  std::string Data;
  size_t Pos = 0;
};

/// Writes the lines, each ended by CR LF, creating or emptying the file. On a
/// failure the partly written file is deleted and the result is false.
bool WriteTextLines(const std::string& Path, const std::vector<std::string>& Lines);

}  // namespace vcl
