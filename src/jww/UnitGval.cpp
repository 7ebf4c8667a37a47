/*
 * Defines the folder names and the two image flags; both folders start empty and both flags false.
 */
#include "jww/UnitGval.h"

namespace jww {

std::string ProgramFolder;
std::string BindImageFolder;
bool ExtractBindImages = false;
bool KeepBindImages = false;

}  // namespace jww
