// The display attribute table of the drawing being separated: created when
// the window is first shown, filled from every drawing read, freed at close.
// Nothing of the run or of its outputs depends on it.
//
// Placeholders: these stay empty until the attribute table and the drawing
// extents exist; then CreateAttributeTable sets up the table with its
// options, and FeedAttributeTable sets its defaults, calls LoadPens(1) and
// LoadLineTypes(1, 0.035), exports the layer table and computes the extents.
#include "separator/Unit1.h"

namespace separator {

void TForm1::CreateAttributeTable() {}

void TForm1::FeedAttributeTable() {
  LoadPens(1);
  LoadLineTypes(1, 0.035);
}

void TForm1::FreeAttributeTable() {}

void TForm1::LoadPens(int32_t) {}

void TForm1::LoadLineTypes(int32_t, double) {}

}  // namespace separator
