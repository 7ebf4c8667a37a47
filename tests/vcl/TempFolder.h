// A scratch folder for the tests of the file layer, removed with what it
// holds at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/TestFiles.h"

namespace vcl {

class TempFolder : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return Temp.File(name); }
  jwwtest::TTempDir Temp;
  /// The folder without its final delimiter.
  std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);
};

}  // namespace vcl
