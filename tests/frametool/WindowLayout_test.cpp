// Covers the controls that TForm1's constructor lays out
// (src/frametool/FrameToolWindow.cpp).
// Kalvoring's dialog as the Windows build draws it: every note, caption and
// list item is seen whole inside the client area or its group box, clear of
// the next control.
#include <gtest/gtest.h>

#include "frametool/FrameToolWindow.h"
#include "support/WindowLayout.h"

namespace frametool {
namespace {

TEST(KalvoringWindowLayout, EveryTextFitsItsRoom) {
  TForm1 form;
  for (const std::string& p : jwwtest::ClippedTexts(form)) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace frametool
