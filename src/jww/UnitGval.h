// Process-wide values of the drawing file model. The separator's window sets
// them once at start-up; they belong to no single drawing.
#pragma once

#include <string>

namespace jww {

/// Folder of the program file, ending with the path delimiter.
extern std::string ProgramFolder;
/// Folder that embedded images are extracted into and read back from, ending
/// with the path delimiter.
extern std::string BindImageFolder;
/// While reading, write each embedded image into BindImageFolder.
extern bool ExtractBindImages;
/// Read the embedded image list even when nothing is extracted.
extern bool KeepBindImages;

}  // namespace jww
