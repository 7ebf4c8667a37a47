// Text files as both programs read and write them: Shift-JIS, one value or
// command per line.
//
// Reading: a line ends at a CR LF, an LF or a CR alone (an editor may save a
// file with any of them), and a Ctrl-Z byte at the start of a line ends the
// file. No line of these files is longer than a few kilobytes. One longer than
// MaxLineBytes is read as an empty line, which every reader passes over:
// no file costs more memory than that, and no first part of such a line is
// taken for the line (in "JWC_TEMP.TXT" it could make a colour or a frame
// side that the file does not hold). The settings files, whose values are
// taken by their line numbers, keep their numbering; they are read no
// further than MaxSettingsFileBytes, so none of their lines is that long.
// Writing: every line ends with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Files.h"

namespace vcl {

/// No more of a settings file is read (both programs read both files through
/// it): each holds a few short lines, the separator's a folder path among
/// them, and what lies beyond counts as the end of the file.
inline constexpr uint64_t MaxSettingsFileBytes = 16384;

/// Reads a text file line by line through a block buffer, so a large file
/// costs no more memory than a block and a line.
class TTextLineReader {
 public:
  /// The longest line read; a longer one reads as "".
  static constexpr size_t MaxLineBytes = 16384;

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
  /// The next line without its end; "" for a line longer than MaxLineBytes,
  /// and once Eof is true.
  std::string ReadLine();
  /// True once reading the file failed; the lines before the failure were
  /// given, and Eof is true from there on.
  bool Failed() const { return ReadFailed; }
  /// Why the file could not be opened or read (TFile::Error); "" before any
  /// failure.
  const std::string& Error() const { return File.Error(); }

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

// A settings line read as empty would take its value away unseen.
static_assert(MaxSettingsFileBytes <= TTextLineReader::MaxLineBytes);

/// Writes the lines, each ended by CR LF, as a settings file: whole or not at
/// all and never through a link (ReplaceFile). Whatever keeps the new lines
/// from taking the name (no new file can be made beside it, the file is
/// read-only or no file, the lines cannot be stored whole on a full disk),
/// the file of that name stays as it was. False then, with the reason.
TFileResult WriteTextLines(const std::string& Path, const std::vector<std::string>& Lines);

/// The program's settings file, for both programs: the program file's path
/// with the extension ".dat"; "" when the program's path has no Shift-JIS
/// name.
std::string SettingsFileName();

/// What both programs say when their settings file Path could not be saved,
/// for the reason Why ("" none known), or, for an empty Path, that the
/// program's folder has no Shift-JIS name.
std::string SettingsNotSavedLine(const std::string& Path, const std::string& Why);

}  // namespace vcl
