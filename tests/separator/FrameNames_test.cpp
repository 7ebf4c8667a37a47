#include "separator/FrameNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingBuilder.h"

namespace separator {
namespace {

using namespace jww;

// One 100 x 100 frame at the origin; more frames to the right, 1 mm apart.
struct NameFixture {
  TJwwData D;
  std::vector<TZumenWakuField> Frames;
  std::vector<TRefusedNameText> Refused;

  explicit NameFixture(int FrameCount = 1) {
    for (int i = 0; i < FrameCount; ++i) jwwbuild::AddFrame(D, i * 101.0, 0, 100, 100);
  }
  void Run() {
    FindFrames(D, 0, Frames);
    AssignNames(D, Frames, &Refused);
  }
  std::vector<std::string> Names(size_t Frame = 0) const {
    const auto& f = Frames.at(Frame);
    return std::vector<std::string>(f.Names.begin(), f.Names.begin() + f.NameCount);
  }
};

TEST(FindFramesOfDrawing, TakesTheFirstLineCountLines) {
  NameFixture fx(2);
  fx.D.LineCount = 7;  // the second frame's last side no longer counts
  fx.Run();
  ASSERT_EQ(fx.Frames.size(), 1u);
  EXPECT_EQ(fx.Frames[0].XMax, 100);
  EXPECT_EQ(fx.Frames[0].NameCount, 1);

  TJwwData none;
  std::vector<TZumenWakuField> frames(3);
  FindFrames(none, 0, frames);
  EXPECT_TRUE(frames.empty());
}

TEST(AssignNames, WhichTextsAreCandidates) {
  // Why a text that begins with the mark names nothing; "" for none told.
  const std::string kind = "任意サイズの文字ではないため", color = "補助線色の文字ではないため";
  const struct {
    int32_t kind;
    uint16_t color;
    std::string text;
    bool named;
    std::string refusal = "";
  } cases[] = {
      {0, 9, "【名】A", true},       {100, 9, "【名】A", true}, {200, 9, "【名】A", true},
      {1, 9, "【名】A", false, kind}, {-96, 9, "【名】A", true},  // 4294967200 as unsigned
      {-100, 9, "【名】A", false, kind},                          // 4294967196
      {0, 8, "【名】A", false, color}, {1, 8, "【名】A", false, color},
      {0, 9, "x【名】A", false},
  };
  for (const auto& c : cases) {
    NameFixture fx;
    AddText(fx.D, 50, 50, c.text, c.kind, c.color);
    fx.Run();
    EXPECT_EQ(fx.Names(), c.named ? std::vector<std::string>{"A"} : std::vector<std::string>{""})
        << c.kind << " " << c.color << " " << c.text;
    EXPECT_EQ(fx.Refused.empty() ? std::string() : fx.Refused[0].Reason, c.refusal)
        << c.kind << " " << c.color << " " << c.text;
  }
}

TEST(AssignNames, NameAndLayerList) {
  // Why a text names nothing; "" for one accepted.
  const std::string empty = "名前が空のため";
  const std::string forbidden = "ファイル名に使えない文字（, . \\ / [ ] | ' \" + * < > ? ~ と空白）があるため";
  const struct {
    std::string text;
    std::string refusal;
    std::string name, layers;
  } cases[] = {
      {"【名】", empty, "", ""},
      {"【名】  \t", empty, "", ""},
      {"【名】 A101 ", "", "A101", ""},
      {"【名】\tA\r", "", "A", ""},
      {"【名】A B", forbidden, "", ""},
      {"【名】A　B", "", "A　B", ""},  // full-width blank stays
      {"【名】ソ", "", "ソ", ""},
      {"【名】ソ ", "", "ソ", ""},
      {"【名】A\x81 ", "", "A\x81 ", ""},  // a lead byte keeps its partner
      {"【名】A.B", forbidden, "", ""},
      {"【名】A~1", forbidden, "", ""},
      {"【名】A【Ｌ】0A", "", "A", "0A"},
      {"【名】A【Ｌ】0,1", forbidden, "", ""},  // the layer part is tested too
      {"【名】【Ｌ】12", "", "", "12"},
      {"【名】A【Ｌ】", "", "A", ""},
  };
  for (const auto& c : cases) {
    NameFixture fx;
    auto& t = AddText(fx.D, 50, 50, c.text);
    t.LayerGroup = 3;
    fx.Run();
    const auto& f = fx.Frames.at(0);
    ASSERT_EQ(f.NameCount, 1) << c.text;
    EXPECT_EQ(f.Names[0], c.name) << c.text;
    EXPECT_EQ(f.NameLayers[0], c.layers) << c.text;
    EXPECT_EQ(f.NameGroups[0], c.refusal.empty() ? 3 : -1) << c.text;
    ASSERT_EQ(fx.Refused.size(), c.refusal.empty() ? 0u : 1u) << c.text;
    if (!c.refusal.empty()) {
      EXPECT_EQ(fx.Refused[0].Text, 0u) << c.text;
      EXPECT_EQ(fx.Refused[0].Reason, c.refusal) << c.text;
    }
  }
}

TEST(AssignNames, RepeatsAreNumberedAcrossFrames) {
  const struct {
    std::vector<std::string> texts;  // one per frame, in turn over three frames
    std::vector<std::string> names;
  } cases[] = {
      {{"A", "a", "A"}, {"A", "a~1", "A~2"}},
      {{"ミA", "ミA", "x"}, {"ミA", "ミA~1", "x"}},  // ミ ends in the byte of "~"
      {{"ヂ", "ア", "ア"}, {"ヂ", "ア", "ア~1"}},    // ヂ's second byte is "a"
      {{"ａ", "Ａ", "b"}, {"ａ", "Ａ", "b"}},        // full-width letters as they are
      {{"【Ｌ】1", "【Ｌ】2", "B"}, {"", "~1", "B"}},
  };
  for (const auto& c : cases) {
    NameFixture fx(3);
    for (size_t i = 0; i < 3; ++i) AddText(fx.D, 50 + 101.0 * i, 50, "【名】" + c.texts[i]);
    fx.Run();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fx.Names(i), std::vector<std::string>{c.names[i]});
  }
}

TEST(AssignNames, TheFrameChosen) {
  // Frame 0: 0..100; frame 1: 101..201; a text on their edges or beside
  // both belongs to neither, is told, and does not count as a repeat.
  NameFixture fx(2);
  AddText(fx.D, 100, 50, "【名】E");    // on frame 0's right edge
  AddText(fx.D, 150, 100, "【名】E");   // on frame 1's top edge
  AddText(fx.D, 300, 50, "【名】E");    // outside both
  AddText(fx.D, 101.5, 50, "【名】E");  // inside frame 1
  AddText(fx.D, 99.5, 0.5, "【名】F");  // inside frame 0
  AddText(fx.D, 300, 60, "【名】G.H");  // outside both, and no name either: told all the same
  AddText(fx.D, 50, 50, "x【名】.");    // no name text: nothing to tell
  fx.Run();
  EXPECT_EQ(fx.Names(0), std::vector<std::string>{"F"});
  EXPECT_EQ(fx.Names(1), std::vector<std::string>{"E"});
  const std::string outside = "文字の始点が用紙枠の中にない（枠の線上か外にある）ため";
  ASSERT_EQ(fx.Refused.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fx.Refused[i].Text, i);
    EXPECT_EQ(fx.Refused[i].Reason, outside);
  }
  EXPECT_EQ(fx.Refused[3].Text, 5u);  // the name is told first
  EXPECT_NE(fx.Refused[3].Reason, outside);
  fx.Run();  // a second assignment tells afresh
  EXPECT_EQ(fx.Refused.size(), 4u);

  // Without frames the drawing is told of as a whole, not each text.
  NameFixture none(0);
  AddText(none.D, 50, 50, "【名】E");
  none.Run();
  EXPECT_TRUE(none.Refused.empty());
}

TEST(AssignNames, NestedFramesAndTheSixteenthName) {
  // The outer frame comes first in numbering order; the inner one holds the
  // texts' start points as well but never gets them.
  TJwwData d;
  jwwbuild::AddFrame(d, 0, 0, 100, 100);
  jwwbuild::AddFrame(d, 10, 10, 20, 20);
  for (int i = 0; i < 17; ++i) AddText(d, 20, 20, "【名】N" + std::to_string(i));
  std::vector<TZumenWakuField> frames;
  std::vector<TRefusedNameText> refused;
  FindFrames(d, 0, frames);
  AssignNames(d, frames, &refused);
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(frames[0].XMax, 100);
  EXPECT_EQ(frames[0].NameCount, 16);
  EXPECT_EQ(frames[0].Names[15], "N15");
  ASSERT_EQ(refused.size(), 1u);  // the 17th, which no other frame takes
  EXPECT_EQ(refused[0].Text, 16u);
  EXPECT_EQ(refused[0].Reason, "１つの用紙枠の名前は 16 個までのため");
  EXPECT_EQ(frames[1].NameCount, 1);
  EXPECT_EQ(frames[1].Names[0], "");

  // A start point on the outer frame's edge is outside it and may still lie
  // inside another frame.
  TJwwData e;
  jwwbuild::AddFrame(e, 0, 0, 100, 100);
  jwwbuild::AddFrame(e, -10, 20, 20, 10);
  AddText(e, 0, 25, "【名】Edge");
  FindFrames(e, 0, frames);
  AssignNames(e, frames);
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(frames[0].XMax, 100);
  EXPECT_EQ(frames[0].Names[0], "");
  EXPECT_EQ(frames[1].Names[0], "Edge");
}

TEST(AssignNames, FramesWithoutNamesAndReassignment) {
  NameFixture fx(2);
  AddText(fx.D, 50, 50, "【名】A【Ｌ】1");
  fx.Run();
  fx.Run();  // a second assignment starts afresh: no repeat of itself
  EXPECT_EQ(fx.Names(0), std::vector<std::string>{"A"});
  const auto& empty = fx.Frames[1];
  EXPECT_EQ(empty.NameCount, 1);
  EXPECT_EQ(empty.Names[0], "");
  EXPECT_EQ(empty.NameGroups[0], -1);
  EXPECT_EQ(empty.NameLayers[0], "");
  for (int i = 1; i < TZumenWakuField::MaxNames; ++i) {
    EXPECT_EQ(fx.Frames[0].Names[i], "");
    EXPECT_EQ(fx.Frames[0].NameGroups[i], -1);
  }
}

}  // namespace
}  // namespace separator
