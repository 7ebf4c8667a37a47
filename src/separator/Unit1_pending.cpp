// Placeholders until the drawing model and the frame extraction land.
#include "jww/UnitGval.h"
#include "separator/Unit1.h"
#include "vcl/SysUtils.h"

namespace jww {
void ClearBindImageList() {}
}  // namespace jww

namespace separator {
// The drawing is freed first; the private image folder is removed only when one was made (a
// non-empty path).
TForm1::~TForm1() {
  FreeDrawing();
  if (!PrivateImageFolder.empty()) vcl::RemovePrivateFolder(PrivateImageFolder);
}
void TForm1::CreateDrawing() { Drawing = std::make_unique<jww::TJwwData>(); }
void TForm1::FreeDrawing() { Drawing.reset(); }
void TForm1::ClearFrames() {}
void TForm1::ClearSavedIndex() {}
// Running is set around TakeOptions(true), so the options are snapshotted and Edit3 and Edit4 are
// rewritten with their clamped values, but no drawing is read.
void TForm1::RunSeparation() {
  Running = true;
  TakeOptions(true);
  Running = false;
}
void TForm1::WriteFramesOfFile(const std::string&, const std::string&) {}
void TForm1::LoadPens(int32_t) {}
void TForm1::LoadLineTypes(int32_t, double) {}
// The repaint is requested right after the text changes so that the status shows before messages
// are next handled.
void TForm1::ShowStatus(const std::string& Text) { StatusBar1.SetSimpleText(Text); StatusBar1.Repaint(); }
std::string TForm1::FailureNote() const { return {}; }
}  // namespace separator
