// Brenvolt's window (SeparatorWindow.cpp) as the Windows build draws it:
// every caption, label and list item is seen whole, clear of the next
// control.
#include <gtest/gtest.h>

#include "separator/SeparatorWindow.h"
#include "support/WindowLayout.h"

namespace separator {
namespace {

TEST(BrenvoltWindowLayout, EveryTextFitsItsRoom) {
  TForm1 form;
  for (const std::string& p : jwwtest::ClippedTexts(form)) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace separator
