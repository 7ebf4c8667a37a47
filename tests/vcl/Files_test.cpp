// Files opened, tested and written whole through the platform (Files.cpp,
// Files-posix.cpp), and the reason each failure gives.
#include "vcl/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "TempFolder.h"
#include "support/TestFiles.h"
#include "vcl/Encoding.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace vcl {
namespace {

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
  TFile in;
  ASSERT_TRUE(in.Open(name, TFile::TMode::Read));
  char content[4];
  EXPECT_EQ(in.Read(content, sizeof content), 3);
  EXPECT_EQ(std::string(content, 3), "abc");
  in.Close();
  EXPECT_TRUE(DeleteFile(name));
  EXPECT_FALSE(DeleteFile(name));
}

TEST_F(TempFolder, CreateNewRefusesALink) {
  std::filesystem::create_symlink(Path("target"), Path("link"));
  TFile f;
  EXPECT_FALSE(f.Open(Path("link"), TFile::TMode::CreateNew));
  EXPECT_FALSE(std::filesystem::exists(Path("target")));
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

TEST_F(TempFolder, EachFailureKeepsItsOwnReason) {
  // The reason goes with the file or the result that failed: a later failure
  // or success of another file leaves it, only a new open of that file
  // clears it.
  const std::string missing = std::strerror(ENOENT);
  std::filesystem::create_directory(Path("folder"));
  TFile absent, folder, badName, fine;
  EXPECT_FALSE(absent.Open(Path("missing"), TFile::TMode::Read));
  EXPECT_FALSE(folder.Open(Path("folder"), TFile::TMode::Read));
  EXPECT_FALSE(badName.Open(Path("\x81"), TFile::TMode::Read));  // a lead byte alone: no name on the disk
  ASSERT_TRUE(fine.Open(Path("new"), TFile::TMode::CreateNew));
  EXPECT_EQ(absent.Error(), missing);
  EXPECT_EQ(folder.Error(), NotAFileReason);
  EXPECT_EQ(badName.Error(), NoFileNameReason);
  EXPECT_EQ(fine.Error(), "");
  {
    jwwtest::TFileSizeLimit full(1);
    EXPECT_FALSE(fine.Write("xy", 2));
  }
  EXPECT_EQ(fine.Error(), std::strerror(EFBIG));
  EXPECT_EQ(absent.Error(), missing);
  ASSERT_TRUE(absent.Open(Path("new"), TFile::TMode::Read));
  EXPECT_EQ(absent.Error(), "");

  // ReplaceFile says why for each way it keeps the name as it was: the
  // test of the name, the temporary file, its write and the rename.
  ASSERT_TRUE(jwwtest::WriteFileBytes(Path("readonly"), "old"));
  std::filesystem::permissions(Path("readonly"), std::filesystem::perms::owner_read);
  const struct {
    const char* Name;
    bool KeepReadOnly;
    TReplaceResult Result;
    std::string Reason;
  } cases[] = {
      {"folder", false, TReplaceResult::Kept, "その名前はフォルダ、パイプまたは装置です"},
      {"readonly", true, TReplaceResult::Kept, "書き込みが禁止されています"},
      {"no-such-dir/file", false, TReplaceResult::Kept, missing},
      {"\x81", false, TReplaceResult::Kept, NoFileNameReason},  // the temporary file has a name, the target none
      {"full", false, TReplaceResult::Failed, std::strerror(EFBIG)},
      {"file", false, TReplaceResult::Replaced, ""},
  };
  for (const auto& c : cases) {
    if (c.KeepReadOnly && geteuid() == 0) continue;  // the administrator may write any file
    jwwtest::TFileSizeLimit limit(std::string(c.Name) == "full" ? 10 : 1 << 20);
    const TReplaceOutcome r = ReplaceFile(Path(c.Name), std::string(100, 'x'), c.KeepReadOnly);
    EXPECT_EQ(r.Result, c.Result) << c.Name;
    EXPECT_EQ(r.Reason, c.Reason) << c.Name;
  }
}

}  // namespace
}  // namespace vcl
