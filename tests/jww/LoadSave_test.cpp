#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"

namespace jww {
namespace {

using jwwtest::TJwwBuilder;

class LoadSave : public ::testing::Test {
 protected:
  /// D's image switches and folder as the separator sets its drawing's.
  void Extracting(TJwwData& D) { jwwtest::ExtractImagesInto(D.Context, Dir.Path()); }

  jwwtest::TTempDir Dir;
  jwwtest::TTempDir Out;
};

std::vector<std::string> Names(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectSameEntities(const TJwwData& A, const TJwwData& B) {
  EXPECT_TRUE(A.EntityOrder == B.EntityOrder);
  EXPECT_TRUE(A.Lines == B.Lines);
  EXPECT_TRUE(A.Arcs == B.Arcs);
  EXPECT_TRUE(A.Points == B.Points);
  EXPECT_TRUE(A.Texts == B.Texts);
  EXPECT_TRUE(A.Dimensions == B.Dimensions);
  EXPECT_TRUE(A.Solids == B.Solids);
  EXPECT_TRUE(A.BlockInserts == B.BlockInserts);
  EXPECT_EQ(A.BlockDefs.size(), B.BlockDefs.size());
}

// A drawing of each version with one entity of each kind, a definition and
// (700) an image, loaded from a file built from the layout and saved again in
// its own version: every byte comes back.
TEST_F(LoadSave, RoundTripsByteForByte) {
  for (int32_t v : {351, 420, 600, 700}) {
    SCOPED_TRACE(v);
    TJwwData sample;
    jwwtest::MakeSampleDrawing(sample, v);
    const std::string source = TJwwBuilder::Drawing(sample, v, jwwtest::SampleImages());
    const std::string path = Dir.File("source.jww");
    ASSERT_TRUE(jwwtest::WriteFileBytes(path, source));

    TJwwData d;
    Extracting(d);
    ASSERT_TRUE(TJwwData::IsJwwFile(path));
    ASSERT_TRUE(d.LoadFromFile(path));
    EXPECT_EQ(d.Header.Version, v);
    ExpectSameEntities(d, sample);
    EXPECT_EQ(d.UsedBlockDefCount, 1);
    EXPECT_EQ(d.Context.BindImageCount, v >= 700 ? 1 : 0);

    const std::string out = Out.File("out.jww");
    ASSERT_TRUE(d.SaveToFile(out, d.Header.Version));
    EXPECT_TRUE(jwwtest::ReadFileBytes(out) == source);
    d.Context.DeleteBindImageFiles();
  }
}

TEST_F(LoadSave, LoadFailuresKeepWhatWasReadAndSayWhy) {
  TJwwData d;
  EXPECT_FALSE(d.LoadFromFile(Dir.File("missing.jww")));
  EXPECT_TRUE(d.Layers.empty());
  EXPECT_EQ(d.Header.EntityCount, 0);
  EXPECT_EQ(d.FailureText(), "開けません：No such file or directory");
  EXPECT_FALSE(d.LoadFromFile(Dir.Path()));  // a folder
  EXPECT_EQ(d.FailureText(), "開けません：通常のファイルではありません");

  const std::string old = TJwwBuilder(219).Raw("JwwData.").I32(219).Raw(std::string(100, '\x01')).Bytes();
  ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("old.jww"), old));
  EXPECT_FALSE(d.LoadFromFile(Dir.File("old.jww")));
  EXPECT_EQ(d.Header.Version, 219);
  EXPECT_EQ(d.Header.EntityCount, 0);
  EXPECT_EQ(d.Layers.size(), 256u);
  EXPECT_EQ(d.LastFailure.Fault, TJwwFault::OldVersion);
  EXPECT_EQ(d.FailureText(), "バージョン219の図面は読めません（読めるのはバージョン220から）");

  // Texts of Jw_cad's Unicode builds: the mark 0xFF, 0xFFFE, then the
  // string's own length and its UTF-16 characters, here in a layer name.
  TJwwData named;
  jwwtest::MakeSampleDrawing(named, 700);
  named.Layers[0].Name = "\xAB\xCD";
  std::string wide = TJwwBuilder::Drawing(named, 700);
  const size_t at = wide.find("\x02\xAB\xCD");
  ASSERT_NE(at, std::string::npos);
  wide.replace(at, 3, std::string("\xFF\xFE\xFF\x01m\0", 6));
  ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("unicode.jww"), wide));
  EXPECT_FALSE(d.LoadFromFile(Dir.File("unicode.jww")));
  EXPECT_EQ(d.LastFailure.Fault, TJwwFault::UnicodeText);
  EXPECT_EQ(d.Header.EntityCount, 0);
  EXPECT_EQ(d.FailureText(), "Unicode の図面は読めません（文字が UTF-16 で保存されています）");

  // Cut inside the entity list: false, the records before the cut stay and
  // can be written.
  TJwwData sample;
  jwwtest::MakeSampleDrawing(sample, 600);
  const std::string full = TJwwBuilder::Drawing(sample, 600);
  ASSERT_TRUE(jwwtest::WriteFileBytes(Dir.File("cut.jww"), full.substr(0, full.size() - 400)));
  EXPECT_FALSE(d.LoadFromFile(Dir.File("cut.jww")));
  EXPECT_EQ(d.LineCount, 1);
  EXPECT_GT(d.Header.EntityCount, 0);
  EXPECT_EQ(d.LastFailure.Fault, TJwwFault::ShortFile);
  EXPECT_TRUE(d.SaveToFile(Out.File("partial.jww"), 600));
  EXPECT_EQ(d.LastFailure.Fault, TJwwFault::None);
  TJwwData again;
  EXPECT_TRUE(again.LoadFromFile(Out.File("partial.jww")));
  EXPECT_EQ(again.Header.EntityCount, d.Header.EntityCount);
  EXPECT_EQ(again.FailureText(), "");
}

// Asked to stop, the read of a long drawing ends part-way as a failed read
// does, in the entity list as in the image list, and so does the walk of its
// extents; no poll, no stop.
TEST_F(LoadSave, AStopAskedForEndsTheReadAndTheExtentsPartWay) {
  TJwwData big;
  big.SizeHeaderTables();
  for (int i = 0; i < 1000; ++i) jwwtest::Add(big, jwwtest::MakeLine(i, 0, i, 1));
  const std::string lines = TJwwBuilder::Drawing(big, 700);
  const std::string images =
      TJwwBuilder::Drawing(big, 700, std::vector<jwwtest::TImageEntry>(1000, {"", "", 0}));
  TJwwData d;
  Extracting(d);
  TJwwContext& c = d.Context;
  c.AbortPollInterval = 100;
  int asked = 0;
  int stopAt = 3;
  c.AbortPoll = [&] { return ++asked >= stopAt; };

  EXPECT_FALSE(jwwtest::LoadFromBytes(d, lines));
  EXPECT_EQ(asked, 3);
  EXPECT_GE(d.LineCount, 200);
  EXPECT_LT(d.LineCount, 300);
  EXPECT_EQ(d.Header.EntityCount, d.LineCount);

  asked = 0;
  stopAt = 13;  // ten questions within the lines, three within the images
  EXPECT_FALSE(jwwtest::LoadFromBytes(d, images));
  EXPECT_EQ(d.LineCount, 1000);
  EXPECT_LT(c.BindImageCount, 300);

  asked = 0;
  stopAt = 1;
  c.AbortPollWork = 0;
  d.DrawingMaxX = 0;
  d.ComputeExtents();
  EXPECT_EQ(asked, 1);
  EXPECT_LT(d.DrawingMaxX, 100.0);

  c.AbortPoll = nullptr;
  EXPECT_TRUE(jwwtest::LoadFromBytes(d, images));
  EXPECT_EQ(c.BindImageCount, 1000);
  d.ComputeExtents();
  EXPECT_EQ(d.DrawingMaxX, 999.0);
}

TEST_F(LoadSave, SaveWritesTheGivenVersionAndSetsTheSignature) {
  TJwwData d;
  jwwtest::MakeSampleDrawing(d, 600);
  d.Header.Signature.clear();
  const std::string path = Out.File("v300.jww");
  ASSERT_TRUE(d.SaveToFile(path, 300));
  EXPECT_EQ(d.Header.Signature, "JwwData.");
  EXPECT_EQ(d.Header.Version, 600);
  TJwwData back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.Header.Version, 300);
  EXPECT_EQ(back.Header.EntityCount, 7 + 6);  // the SXF dimension split up
}

// A drawing is written under a name of its own and takes the given name only
// when complete: a failed save leaves nothing new behind and an earlier file
// of that name as it was.
TEST_F(LoadSave, SavesReplaceTheGivenNameOnlyWhenComplete) {
  TJwwData d;
  jwwtest::MakeSampleDrawing(d, 600);
  EXPECT_FALSE(d.SaveToFile(Out.File("no/such/folder.jww"), 600));
  EXPECT_FALSE(jwwtest::PathExists(Out.File("no")));
  EXPECT_EQ(d.FailureText(), "ファイルを作れません：No such file or directory");

  // A save that cannot be written (a memo without archive form).
  d.Header.Memo.assign(70000, 'm');
  EXPECT_FALSE(d.SaveToFile(Out.File("new.jww"), 600));
  EXPECT_EQ(d.FailureText(), "65533バイトを超える文字列は保存できません");
  ASSERT_TRUE(jwwtest::WriteFileBytes(Out.File("old.jww"), "previous"));
  EXPECT_FALSE(d.SaveToFile(Out.File("old.jww"), 600));
  EXPECT_EQ(jwwtest::ReadFileBytes(Out.File("old.jww")), "previous");
  ASSERT_EQ(::mkdir(Out.File("folder.jww").c_str(), 0755), 0);
  d.Header.Memo = "ok";
  EXPECT_FALSE(d.SaveToFile(Out.File("folder.jww"), 600));
  EXPECT_EQ(d.FailureText(), "ファイルを作れません：その名前はフォルダ、パイプまたは装置です");
  EXPECT_TRUE(std::filesystem::is_directory(Out.File("folder.jww")));
  EXPECT_EQ(Names(Out.Path()), (std::vector<std::string>{"folder.jww", "old.jww"}));

  // A complete save replaces the earlier file, also one that is a link.
  std::filesystem::create_symlink(Out.File("elsewhere"), Out.File("link.jww"));
  ASSERT_TRUE(d.SaveToFile(Out.File("old.jww"), 600));
  ASSERT_TRUE(d.SaveToFile(Out.File("link.jww"), 600));
  EXPECT_EQ(jwwtest::ReadFileBytes(Out.File("old.jww")).substr(0, 8), "JwwData.");
  EXPECT_FALSE(std::filesystem::is_symlink(Out.File("link.jww")));
  EXPECT_EQ(Names(Out.Path()), (std::vector<std::string>{"folder.jww", "link.jww", "old.jww"}));
}

TEST_F(LoadSave, NeverLoadedDrawingSavesAndLoads) {
  TJwwData d;
  jwwtest::Add(d, jwwtest::MakeLine(0, 0, 1, 1));
  ASSERT_TRUE(d.SaveToFile(Out.File("fresh.jww"), 700));
  TJwwData back;
  ASSERT_TRUE(back.LoadFromFile(Out.File("fresh.jww")));
  EXPECT_EQ(back.LineCount, 1);
  EXPECT_EQ(back.PenSettings[0].PrinterColor, 0xFFFFFF);
}

// Every cut of a drawing holding each kind of content fails cleanly and keeps
// a prefix of the entities; no partial image file is left behind.
TEST_F(LoadSave, EveryTruncationFailsCleanlyAndKeepsAPrefix) {
  for (int32_t v : {350, 700}) {
    SCOPED_TRACE(v);
    TJwwData sample;
    jwwtest::MakeSampleDrawing(sample, v);
    const std::string full = TJwwBuilder::Drawing(sample, v, jwwtest::SampleImages());
    TJwwData whole;
    ASSERT_TRUE(jwwtest::LoadFromBytes(whole, full));
    const std::string image = Dir.File("logo.bmp");
    for (size_t cut = 0; cut < full.size(); ++cut) {
      TJwwData d;
      Extracting(d);
      ASSERT_FALSE(jwwtest::LoadFromBytes(d, std::string_view(full).substr(0, cut))) << cut;
      ASSERT_LE(d.EntityOrder.size(), whole.EntityOrder.size());
      ASSERT_EQ(static_cast<size_t>(d.Header.EntityCount), d.EntityOrder.size());
      for (size_t i = 0; i < d.EntityOrder.size(); ++i) ASSERT_EQ(d.EntityOrder[i], whole.EntityOrder[i]) << cut;
      for (int32_t k = 0; k < d.LineCount; ++k) ASSERT_EQ(d.Lines[k], whole.Lines[k]);
      ASSERT_EQ(d.Lines.size(), static_cast<size_t>(d.LineCount));
      ASSERT_EQ(d.Texts.size(), static_cast<size_t>(d.TextCount));
      for (const auto& def : d.BlockDefs) ASSERT_LE(static_cast<size_t>(def.EntityCount), def.EntityOrder.size());
      const bool extracted = !d.Context.BindImageList.empty() && d.Context.BindImageList[0].Extracted;
      ASSERT_EQ(jwwtest::PathExists(image), extracted) << cut;
      d.Context.DeleteBindImageFiles();
    }
  }
}

}  // namespace
}  // namespace jww
