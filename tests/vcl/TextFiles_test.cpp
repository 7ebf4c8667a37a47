// Text files read line by line and settings files written whole (TextFiles.cpp).
#include "vcl/TextFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "support/TestFiles.h"
#include "vcl/TestBackend.h"

namespace vcl {
namespace {

TEST(TextLineReader, LineEnds) {
  const struct {
    std::string data;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\nc\r", {"a", "b", "c"}},  // a CR alone ends a line too
      {"a\r\rb\n\r\nc", {"a", "", "b", "", "c"}},
      {"a\r\x1A\rb", {"a"}},
      {"a\r\n\x1A\r\nb\r\n", {"a"}},
      {"a\x1A\nb", {"a\x1A", "b"}},  // Ctrl-Z ends the file only at the start of a line
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {"last", {"last"}},
  };
  for (const auto& c : cases) {
    TTextLineReader r(c.data);
    std::vector<std::string> got;
    while (!r.Eof()) got.push_back(r.ReadLine());
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(TempFolder, TextLinesOfAFileAcrossItsBlocks) {
  // Lines that straddle the reader's 64 KB blocks, a line ended by a CR
  // alone, lines longer than a line may hold (read as empty, none of their
  // bytes taken for the line: one byte over, over by far, in a file and in a
  // text), a Ctrl-Z after a long line.
  const size_t max = TTextLineReader::MaxLineBytes;
  const std::string mid(10000, 'q');
  const std::string across = std::string(max - 1, 'm') + "n";
  const std::string over = std::string(max, 'o') + "7";
  const std::string big = std::string(max, 'a') + std::string(200000, 'z');
  std::string data = "x\r\n";
  for (int i = 0; i < 6; ++i) data += mid + "\r\n";
  data += across + "\r" + std::string(150000, 'j') + "\nb\n" + over + "\n" + big + "\rjunk\n" + big +
          "\n\x1A\nc\n";
  ASSERT_TRUE(jwwtest::WriteFileBytes(Path("t.txt"), data));
  TTextLineReader r("");
  ASSERT_TRUE(r.LoadFromFile(Path("t.txt")));
  std::vector<std::string> got;
  while (!r.Eof()) got.push_back(r.ReadLine());
  EXPECT_EQ(got, (std::vector<std::string>{"x", mid, mid, mid, mid, mid, mid, across, "", "b", "", "", "junk", ""}));
  EXPECT_FALSE(r.Failed());
  // A CR as the last byte of a block: the LF that begins the next one
  // belongs to it, any other byte begins a line.
  std::string head;
  for (int i = 0; i < 6; ++i) head += mid + "\r\n";
  const std::string last(65536 - 1 - head.size(), 'r');
  for (const char* end : {"\r\n", "\r"}) {
    ASSERT_TRUE(jwwtest::WriteFileBytes(Path("b.txt"), head + last + end + "after\ry"));
    TTextLineReader split("");
    ASSERT_TRUE(split.LoadFromFile(Path("b.txt")));
    got.clear();
    while (!split.Eof()) got.push_back(split.ReadLine());
    EXPECT_EQ(got, (std::vector<std::string>{mid, mid, mid, mid, mid, mid, last, "after", "y"})) << end[1];
  }
  TTextLineReader text(over + "\r\n" + across + "\r\nlast");
  got.clear();
  while (!text.Eof()) got.push_back(text.ReadLine());
  EXPECT_EQ(got, (std::vector<std::string>{"", across, "last"}));

  // A limit reads no further: the line it cuts ends there.
  TTextLineReader limited("");
  ASSERT_TRUE(limited.LoadFromFile(Path("t.txt"), 10));
  got.clear();
  while (!limited.Eof()) got.push_back(limited.ReadLine());
  EXPECT_EQ(got, (std::vector<std::string>{"x", mid.substr(0, 7)}));
}

TEST_F(TempFolder, WriteTextLinesEndsEachWithCrLf) {
  ASSERT_TRUE(WriteTextLines(Path("t.txt"), {"hq", "", "ソ"}));
  EXPECT_EQ(jwwtest::ReadFileBytes(Path("t.txt")), "hq\r\n\r\n\x83\x5C\r\n");
  TTextLineReader r("");
  EXPECT_FALSE(r.LoadFromFile(Path("missing.txt")));
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.Error(), std::strerror(ENOENT));
  const TFileResult refused = WriteTextLines(Path("no-such-dir/t.txt"), {"x"});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Reason, std::strerror(ENOENT));
}

TEST(SettingsFiles, NamedAfterTheProgramAndTheFailureSaidWithItsReason) {
  TTestBackend backend;
  TScopedBackend scope(backend);
  backend.ExePath = "/opt/x/Prog.exe";
  EXPECT_EQ(SettingsFileName(), "/opt/x/Prog.dat");
  backend.ExePath = "";  // a program path with no Shift-JIS form
  EXPECT_EQ(SettingsFileName(), "");

  EXPECT_EQ(SettingsNotSavedLine("/opt/x/Prog.dat", "Disk full"), "/opt/x/Prog.dat：設定を保存できません：Disk full");
  EXPECT_EQ(SettingsNotSavedLine("/opt/x/Prog.dat", ""), "/opt/x/Prog.dat：設定を保存できません");
  EXPECT_EQ(SettingsNotSavedLine("", "ignored"), "設定を保存できません：プログラムのフォルダ名を Shift-JIS で表せません");
}

}  // namespace
}  // namespace vcl
