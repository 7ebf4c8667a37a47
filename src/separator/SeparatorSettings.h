// The layout of Brenvolt's settings file (Brenvolt.dat): which line holds
// which option. The reader, the writer, the tests and the Wine scripts find a
// line through these names, never by counting.
#pragma once

#include "frames/SheetFrames.h"

namespace separator {

/// The lines of the file, counted from 1 in the order written.
enum TSettingsLine : int {
  LineFormLeft = 1,
  LineFormTop,
  LineSaveToDesktop,
  LineSaveToDocuments,
  LineSaveToSourceFolder,
  LineSaveToFolder,
  LineSaveFolder,
  LineSeparator,
  LineNameScheme,
  LineZeroPad,
  LineStartNumber,
  LinePrintAfter,
  LineDrawFFFrame,
  LineSkipEmptyNumbers,
  LineMargin,
  LineConfirmSaved,
  LineNumberingDirection,
  SettingsLineCount = LineNumberingDirection
};
// The frame tool reads the numbering direction from this line.
static_assert(LineNumberingDirection == frames::NumberingDirectionLine);

}  // namespace separator
