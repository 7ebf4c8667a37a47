// Path parts and full paths (SysUtils.cpp, SysUtils-posix.cpp).
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace vcl {
namespace {

const std::string D(1, PathDelim);

TEST(Paths, Parts) {
  const std::string p = D + "a" + D + "b.c" + D + "name.ext.jww";
  EXPECT_EQ(ExtractFilePath(p), D + "a" + D + "b.c" + D);
  EXPECT_EQ(ExtractFileName(p), "name.ext.jww");
  EXPECT_EQ(ExtractFileExt(p), ".jww");
  EXPECT_EQ(ExtractFileExt(D + "a.b" + D + "noext"), "");
  EXPECT_EQ(ChangeFileExt(p, ".dat"), D + "a" + D + "b.c" + D + "name.ext.dat");
  EXPECT_EQ(ChangeFileExt("x", ".dat"), "x.dat");
  EXPECT_EQ(IncludeTrailingPathDelimiter("dir"), "dir" + D);
  EXPECT_EQ(IncludeTrailingPathDelimiter("dir" + D), "dir" + D);
  // "表" is 0x95 0x5C: its second byte is not a delimiter, nor is "ソ"'s.
  EXPECT_EQ(ExtractFileName("表.jww"), "表.jww");
  EXPECT_EQ(ExtractFileExt("ソ"), "");
  EXPECT_EQ(UpperCase("abcあz"), "ABCあZ");
  EXPECT_EQ(UpperCase("\x82\x61"), "\x82\x61");  // a second byte in 'a'..'z' is not a letter
}

TEST_F(TempFolder, ExpandFileNameJoinsTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Dir);
  const struct {
    std::string path, full;
  } cases[] = {
      {"plan.jww", Dir + "/plan.jww"},
      {"./a//./b.jww", Dir + "/a/b.jww"},
      {"../x/plan.jww", Dir + "/../x/plan.jww"},  // through a link ".." may lead elsewhere
      {"a/", Dir + "/a/"},
      {"/abs/./plan.jww", "/abs/./plan.jww"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.path), c.full) << c.path;
  // A current folder that Shift-JIS cannot name leaves the path as it is.
  std::filesystem::create_directory(Dir + "/caf\xc3\xa9");
  std::filesystem::current_path(Dir + "/caf\xc3\xa9");
  EXPECT_EQ(ExpandFileName("plan.jww"), "plan.jww");
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace vcl
