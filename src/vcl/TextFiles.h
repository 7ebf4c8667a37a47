// Text files as both programs read and write them: Shift-JIS, one value or
// command per line.
//
// Reading: a line ends at its first CR or LF, the next line begins after the
// next LF, and a Ctrl-Z byte at the start of a line ends the file.
// Writing: every line ends with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Files.h"

namespace vcl {

/// Reads a text file line by line through a block buffer, so a large file
/// costs no more memory than its longest line.
class TTextLineReader {
 public:
  /// Lines of the given text, not of a file.
  explicit TTextLineReader(std::string Content) : Block(std::move(Content)) {}
  TTextLineReader(const TTextLineReader&) = delete;
  TTextLineReader& operator=(const TTextLineReader&) = delete;

  /// Opens the file for reading; false (and no lines) when it cannot be
  /// opened. With MaxBytes above 0 no more than that many bytes of it are
  /// read: what lies beyond counts as the end of the file.
  bool LoadFromFile(const std::string& Path, uint64_t MaxBytes = 0);
  /// True when no line is left: at the end of the data or at a Ctrl-Z that
  /// begins a line.
  bool Eof();
  /// The next line without its end; "" once Eof is true.
  std::string ReadLine();
  /// True once reading the file failed; the lines before the failure were
  /// given, and Eof is true from there on.
  bool Failed() const { return ReadFailed; }

 private:
  /// True when a byte is ready at Pos, reading the next block when needed.
  bool Fill();

  TFile File;
  std::string Block;
  size_t Pos = 0;
  uint64_t Left = 0;  // bytes of the file still to read when Limited
  bool Limited = false;
  bool ReadFailed = false;
};

/// Writes the lines, each ended by CR LF, creating or emptying the file. On a
/// failure after the file was opened the partly written file is deleted; a
/// file that cannot be opened for writing is left as it is. False on either.
bool WriteTextLines(const std::string& Path, const std::vector<std::string>& Lines);

}  // namespace vcl
