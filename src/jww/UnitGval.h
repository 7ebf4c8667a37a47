// Process-wide values of the drawing file model. The separator's window sets
// them once at start-up; they belong to no single drawing.
#pragma once

#include <memory>
#include <string>

namespace jww {

/// Folder of the program file, ending with the path delimiter.
extern std::string ProgramFolder;
/// Folder that embedded images are extracted into and read back from, ending
/// with the path delimiter; empty, no image can be extracted (each one to be
/// extracted is lost, and a save that needs it fails).
extern std::string BindImageFolder;
/// While reading, write each embedded image into BindImageFolder.
extern bool ExtractBindImages;
/// Read the embedded image list even when nothing is extracted.
extern bool KeepBindImages;

class TgraAttribute;
/// Display attribute table, refilled from every drawing the separator reads.
/// Created and freed by the separator's window; empty until then.
extern std::unique_ptr<TgraAttribute> GraAttribute;

/// Bounding box of the last drawing for which one was started (0 at start).
extern double ExtentMinX;
extern double ExtentMinY;
extern double ExtentMaxX;
extern double ExtentMaxY;

}  // namespace jww
