#include "vcl/SysUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/TestFiles.h"
#include "vcl/Encoding.h"
#include "vcl/Files.h"
#include "vcl/TextFiles.h"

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

class TempFolder : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return Temp.File(name); }
  jwwtest::TTempDir Temp;
  std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);
};

TEST_F(TempFolder, FilesWithJapaneseNames) {
  const std::string name = Path("図面ソ.jww");
  EXPECT_FALSE(FileExists(name));
  TFile f;
  ASSERT_TRUE(f.Open(name, TFile::TMode::CreateNew));
  ASSERT_TRUE(f.Write("abc", 3));
  EXPECT_EQ(f.Size(), 3);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(f.Size(), -1);
  EXPECT_TRUE(FileExists(name));
  EXPECT_FALSE(DirectoryExists(name));
  EXPECT_TRUE(DirectoryExists(Dir));
  EXPECT_FALSE(FileExists(Dir));
  std::string utf8;
  ASSERT_TRUE(SjisToUtf8(name, utf8));
  EXPECT_TRUE(std::filesystem::exists(utf8));
  TFile again;
  EXPECT_FALSE(again.Open(name, TFile::TMode::CreateNew));  // never over an existing file
  std::string content;
  ASSERT_TRUE(ReadWholeFile(name, content));
  EXPECT_EQ(content, "abc");
  EXPECT_TRUE(DeleteFile(name));
  EXPECT_FALSE(DeleteFile(name));
}

TEST_F(TempFolder, CreateNewRefusesALink) {
  std::filesystem::create_symlink(Path("target"), Path("link"));
  TFile f;
  EXPECT_FALSE(f.Open(Path("link"), TFile::TMode::CreateNew));
  EXPECT_FALSE(std::filesystem::exists(Path("target")));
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

TEST_F(TempFolder, OnlyRegularFilesOpenAndNothingWaits) {
  // A FIFO waits for a writer (or reader) at its open, a device never ends:
  // each must be refused at once. Tried in a child that an alarm ends, so
  // that a wait fails the test instead of holding it.
  ASSERT_EQ(mkfifo(Path("x.jww").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", Path("zero.dat"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(5);
    int opened = 0;
    for (const char* name : {"x.jww", "zero.dat"}) {
      for (TFile::TMode mode : {TFile::TMode::Read, TFile::TMode::CreateTruncate}) {
        TFile f;
        opened += f.Open(Path(name), mode);
      }
    }
    TTextLineReader r("");
    opened += r.LoadFromFile(Path("zero.dat"));
    _exit(opened);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "an open waited";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "opens that should have been refused";
  EXPECT_TRUE(std::filesystem::is_fifo(Path("x.jww")));
}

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

TEST_F(TempFolder, ReplaceFileWritesWholeOrLeavesTheNameAsItWas) {
  namespace fs = std::filesystem;
  auto put = [&](const char* Name, const char* Content) { ASSERT_TRUE(jwwtest::WriteFileBytes(Path(Name), Content)); };
  auto get = [&](const char* Name) { return jwwtest::ReadFileBytes(Path(Name)); };
  put("file", "old");
  put("target", "target");
  fs::create_symlink(Path("target"), Path("link"));
  put("readonly", "old");
  fs::permissions(Path("readonly"), fs::perms::owner_read);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("device"));
  fs::create_directory(Path("folder"));

  EXPECT_EQ(ReplaceFile(Path("file"), "new"), TReplaceResult::Replaced);
  EXPECT_EQ(get("file"), "new");
  EXPECT_EQ(ReplaceFile(Path("missing"), "new"), TReplaceResult::Replaced);
  EXPECT_EQ(get("missing"), "new");
  // A link is replaced by the file; what it pointed to stays as it was.
  EXPECT_EQ(ReplaceFile(Path("link"), "new"), TReplaceResult::Replaced);
  EXPECT_FALSE(fs::is_symlink(Path("link")));
  EXPECT_EQ(get("link"), "new");
  EXPECT_EQ(get("target"), "target");
  // Something that is no file is never replaced.
  for (const char* name : {"fifo", "device", "folder"})
    EXPECT_EQ(ReplaceFile(Path(name), "new"), TReplaceResult::Kept) << name;
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  EXPECT_TRUE(fs::is_symlink(Path("device")));
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  // A read-only file is kept when asked (the administrator may write any).
  EXPECT_EQ(ReplaceFile(Path("readonly"), "new", true),
            geteuid() == 0 ? TReplaceResult::Replaced : TReplaceResult::Kept);
  EXPECT_EQ(get("readonly"), geteuid() == 0 ? "new" : "old");
  EXPECT_EQ(ReplaceFile(Path("readonly"), "newer"), TReplaceResult::Replaced);
  EXPECT_EQ(get("readonly"), "newer");

  // Content that could not be stored whole leaves the old file.
  EXPECT_EQ(ReplaceFile(Path("file"), [](TFile& F) { return F.Write("x", 1) && false; }), TReplaceResult::Failed);
  {
    jwwtest::TFileSizeLimit full(100);
    EXPECT_EQ(ReplaceFile(Path("file"), std::string(1000, 'x')), TReplaceResult::Failed);
  }
  EXPECT_THROW(ReplaceFile(Path("file"), [](TFile& F) -> bool {
                 F.Write("x", 1);
                 throw std::runtime_error("stop");
               }),
               std::runtime_error);
  EXPECT_EQ(get("file"), "new");
  EXPECT_EQ(ReplaceFile(Path("no-such-dir/file"), "new"), TReplaceResult::Kept);

  // No temporary file stays behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"device", "fifo", "file", "folder", "link", "missing", "readonly",
                                             "target"}));
}

TEST_F(TempFolder, WriteTextLinesEndsEachWithCrLf) {
  ASSERT_TRUE(WriteTextLines(Path("t.txt"), {"hq", "", "ソ"}));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(Path("t.txt"), content));
  EXPECT_EQ(content, "hq\r\n\r\n\x83\x5C\r\n");
  TTextLineReader r("");
  EXPECT_FALSE(r.LoadFromFile(Path("missing.txt")));
  EXPECT_TRUE(r.Eof());
  EXPECT_FALSE(WriteTextLines(Path("no-such-dir/t.txt"), {"x"}));
}

}  // namespace
}  // namespace vcl
