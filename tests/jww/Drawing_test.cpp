/*
 * Checks TJwwData's Reset and Clear, the per-kind accessors KindCount, KindCounts and RecordOf,
 * the write-option range, the file signature test, and the compact text types TShortString and
 * TImageName. The kind accessors return a pointer to a count or record of the drawing or of a
 * block definition, or nullptr for a kind or index they do not cover. The text tests copy, move
 * and self-assign texts of many lengths, then check the bytes and the sizes of the types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jww/Drawing.h"
#include "support/TestFiles.h"

namespace jww {
namespace {

TEST(Drawing, ResetGivesEmptyDrawingWithHeaderDefaults) {
  TJwwData d;
  d.Header.Version = 600;
  d.Header.PrintScale = 5;
  d.Header.ZoomGroups[3] = 7;
  d.Lines.resize(3);
  d.LineCount = 3;
  d.EntityOrder.push_back({1, 0});
  d.BlockDefs.resize(2);
  d.BlockDefs[0].Lines.resize(5);
  d.BlockDefListCount = 2;
  d.UsedBlockDefCount = 1;
  d.WriteOptions = 3;
  d.DrawingMaxX = 12;
  d.LayerGroups.resize(16);

  // Clears entities, block definitions and layer groups, and puts the header back to defaults
  // (scales 1, zoom groups −1); a second call changes nothing.
  d.Reset();
  d.Reset();  // twice is harmless
  EXPECT_EQ(d.Header.Version, 0);
  EXPECT_EQ(d.Header.PrintScale, 1.0);
  EXPECT_EQ(d.Header.GridMinDots, 1.0);
  EXPECT_EQ(d.Header.GridPitchX, 1.0);
  EXPECT_EQ(d.Header.GridPitchY, 1.0);
  EXPECT_EQ(d.Header.ViewScale, 1.0);
  EXPECT_EQ(d.Header.RangeScale, 1.0);
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(d.Header.ZoomScales[s], 1.0);
    EXPECT_EQ(d.Header.ZoomOriginsX[s], 0.0);
    EXPECT_EQ(d.Header.ZoomGroups[s], -1);
  }
  EXPECT_TRUE(d.Header.Signature.empty());
  EXPECT_EQ(d.Header.EntityCount, 0);
  EXPECT_TRUE(d.Lines.empty());
  EXPECT_EQ(d.LineCount, 0);
  EXPECT_TRUE(d.EntityOrder.empty());
  EXPECT_TRUE(d.BlockDefs.empty());
  EXPECT_EQ(d.BlockDefListCount, 0);
  EXPECT_EQ(d.UsedBlockDefCount, 0);
  EXPECT_EQ(d.WriteOptions, 0);
  EXPECT_TRUE(d.LayerGroups.empty());
  EXPECT_EQ(d.DrawingMaxX, 12.0);  // extents survive a reset

  TJwwData empty;
  // Clear on a drawing that holds nothing, called twice, leaves the counts at 0.
  empty.Clear();
  empty.Clear();
  EXPECT_EQ(empty.BlockDefListCount, 0);
}

// Every kind reaches its own count and array, in the drawing and in a block
// definition alike; an entry of another kind or beyond its array names none.
TEST(Drawing, TheSevenKindsTheirCountsAndRecords) {
  TJwwData d;
  TEntJwwBlockDef def;
  // Kinds run from kKindLine = 1 to kKindBlockInsert = 7, so 10 × k gives 10 to 70 and a sum of
  // 280.
  for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k) *KindCount(d, k) = 10 * k;
  EXPECT_EQ(KindCounts(d), (TKindCounts{10, 20, 30, 40, 50, 60, 70}));
  EXPECT_EQ(d.ArcCount, 20);
  EXPECT_EQ(d.BlockInsertCount, 70);
  EXPECT_EQ(KindCountSum(KindCounts(d)), 280);
  for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k) *KindCount(def, k) = k;
  EXPECT_EQ(def.TextCount, 4);
  EXPECT_EQ(*KindCount(def, kKindSolid), 6);
  // 0, 8, 104 and −1 are no kind and give no count.
  for (const int32_t kind : {0, 8, 104, -1}) EXPECT_EQ(KindCount(d, kind), nullptr) << kind;

  d.Lines.resize(2);
  d.Dimensions.resize(1);
  def.Texts.resize(3);
  EXPECT_EQ(RecordOf(d, {kKindLine, 1}), &d.Lines[1]);
  EXPECT_EQ(RecordOf(d, {kKindDimension, 0}), &d.Dimensions[0]);
  EXPECT_EQ(RecordOf(def, {kKindText, 2}), &def.Texts[2]);
  // Index 2 is past the two lines and −1 is before them; arcs and texts are empty here. A kind
  // with kKindLeftOut added, kind 0 and block definitions name no record.
  const TEntJwwOrderItem none[] = {{kKindLine, 2}, {kKindLine, -1}, {kKindArc, 0}, {kKindText, 0},
                                   {kKindLine + kKindLeftOut, 0}, {0, 0}, {kKindBlockDef, 0}};
  for (const TEntJwwOrderItem& item : none) EXPECT_EQ(RecordOf(d, item), nullptr) << item.Kind << " " << item.Index;
}

TEST(Drawing, SetWriteOptionsKeepsOnlyZeroToFifteen) {
  const struct {
    int32_t in, out;
  } cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 0}, {-1, 0}, {INT32_MIN, 0}};
  TJwwData d;
  for (const auto& c : cases) {
    // Sets 7 first, so each row shows that the call writes 0 rather than keeping the old value; 16
    // gives 0, not its low four bits.
    d.SetWriteOptions(7);
    d.SetWriteOptions(c.in);
    EXPECT_EQ(d.WriteOptions, c.out) << c.in;
  }
}

TEST(Drawing, IsJwwFileTestsTheFirstEightBytes) {
  jwwtest::TTempDir dir;
  // The file must begin with exactly the eight bytes "JwwData.", case and period included. Bytes
  // after them do not matter; fewer bytes, a NUL, a missing file or a folder give false.
  const struct {
    const char* name;
    std::string bytes;
    bool expected;
  } cases[] = {
      {"exact", "JwwData.", true},
      {"more", std::string("JwwData.\x5E\x01\0\0", 12), true},
      {"nul", std::string("JwwData\0", 8), false},
      {"seven", "JwwData", false},
      {"empty", "", false},
      {"case", "jwwData.", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(jwwtest::WriteFileBytes(dir.File(c.name), c.bytes));
    EXPECT_EQ(TJwwData::IsJwwFile(dir.File(c.name)), c.expected) << c.name;
  }
  EXPECT_FALSE(TJwwData::IsJwwFile(dir.File("missing")));
  EXPECT_FALSE(TJwwData::IsJwwFile(dir.Path()));  // a folder
}

TEST(Drawing, ShortStringCutsAt255Bytes) {
  // 300 bytes are cut to 255.
  TShortString s(std::string(300, 'a'));
  EXPECT_EQ(s.Size(), 255);
  s = "abc";
  EXPECT_EQ(s.View(), "abc");
  EXPECT_EQ(s, TShortString("abc"));
  s = std::string(255, 'b');
  EXPECT_EQ(s.Size(), 255);
  s = "";
  EXPECT_TRUE(s.Empty());
}

// Texts of every length around the inline room, moved between each other by
// copy, move and assignment from views of themselves: each keeps its bytes.
template <class TText>
void ExpectTextsKeepTheirBytes(const std::vector<size_t>& Lengths) {
  std::vector<std::string> texts;
  for (size_t n : Lengths) {
    std::string t;
    for (size_t i = 0; i < n; ++i) t += static_cast<char>('a' + i % 26);
    texts.push_back(t);
  }
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      TText x(a);
      TText y(b);
      TText copy(x);
      y = x;
      EXPECT_EQ(y.View(), a);
      EXPECT_EQ(copy.View(), a);
      y = b;
      EXPECT_EQ(x.View(), a) << "a copy shares nothing";
      TText moved(std::move(y));
      EXPECT_EQ(moved.View(), b);
      x = std::move(moved);
      EXPECT_EQ(x.View(), b);
      // Assigns from a view into x itself, so the bytes must survive while x's own storage is
      // replaced.
      x = x.View().substr(x.View().size() / 2);
      EXPECT_EQ(x.View(), std::string_view(b).substr(b.size() / 2));
      x = x;
      EXPECT_EQ(x.View(), std::string_view(b).substr(b.size() / 2));
    }
  }
  std::vector<TText> grown;
  // 2000 entries force the vector to reallocate and move its texts several times.
  for (size_t i = 0; i < 2000; ++i) grown.emplace_back(texts[i % texts.size()]);
  for (size_t i = 0; i < 2000; ++i) EXPECT_EQ(grown[i].View(), texts[i % texts.size()]);
}

TEST(Drawing, CompactTextsKeepTheirBytesThroughCopiesAndMoves) {
  // Lengths on each side of each type's limits: 15 to 17 and 255 for TShortString; 255, 256 and
  // 70000 for TImageName, which is not cut at 255.
  ExpectTextsKeepTheirBytes<TShortString>({0, 1, 7, 8, 14, 15, 16, 17, 100, 254, 255});
  ExpectTextsKeepTheirBytes<TImageName>({0, 1, 8, 9, 10, 17, 255, 256, 70000});
}

// Text records and image entries are read by the million: their texts must
// not take the room they may need when they hold a few bytes or none.
TEST(Drawing, RecordsOfShortTextsAreSmall) {
  // A TShortString holds up to 255 bytes yet must fit in 16.
  EXPECT_LE(sizeof(TShortString), 16u);
  EXPECT_LE(sizeof(TEntJwwText), 128u);
  EXPECT_LE(sizeof(TBindImageType), 16u);
}

}  // namespace
}  // namespace jww
