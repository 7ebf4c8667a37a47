// The reach rule of FrameReach.h, which entities an output keeps (each kind's
// figure, the layer filter, the auxiliary frame, damaged order entries), seen
// through the plain narrowing of ReferenceExtraction.*, and that narrowing's
// moves and their undoing; FrameAssignment_test holds the run's pass to it.
#include "ReferenceExtraction.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "DrawingBuilder.h"
#include "separator/OutputSheet.h"

namespace separator {
namespace {

using namespace jww;
constexpr double kPi = std::numbers::pi;

// Builds a field with one name entry. Group -1 or an empty Layers list turns the layer filter off,
// as the LayerFilter cases "no group" and "no list" show.
TZumenWakuField Frame(double XMin, double YMin, double XMax, double YMax, int32_t Group = -1,
                      std::string Layers = "") {
  TZumenWakuField f;
  f.XMin = XMin;
  f.YMin = YMin;
  f.XMax = XMax;
  f.YMax = YMax;
  f.NameCount = 1;
  f.NameGroups[0] = Group;
  f.NameLayers[0] = Layers;
  return f;
}

// Every coordinate an output may move, record by record.
std::vector<double> Coordinates(const TJwwData& D) {
  std::vector<double> v;
  auto line = [&](const TEntJwwLine& l) {
    v.insert(v.end(), {l.StartX, l.StartY, l.EndX, l.EndY});
  };
  auto text = [&](const TEntJwwText& t) {
    v.insert(v.end(), {t.StartX, t.StartY, t.EndX, t.EndY});
  };
  for (const auto& l : D.Lines) line(l);
  // Radius and start angle are included with the centre, so the comparison after a move and its
  // undoing also catches any change to values that must not move.
  for (const auto& a : D.Arcs) v.insert(v.end(), {a.CenterX, a.CenterY, a.Radius, a.StartAngle});
  for (const auto& p : D.Points) v.insert(v.end(), {p.X, p.Y});
  for (const auto& t : D.Texts) text(t);
  for (const auto& m : D.Dimensions) {
    line(m.DimLine);
    text(m.DimText);
    line(m.SxfLine1);
    line(m.SxfLine2);
    for (const auto* p : {&m.SxfPoint1, &m.SxfPoint2, &m.SxfPoint3, &m.SxfPoint4})
      v.insert(v.end(), {p->X, p->Y});
  }
  // All four corner pairs are taken even for round solids, whose X2..Y4 hold shape values. This
  // lets the undo check confirm those values are left alone.
  for (const auto& s : D.Solids)
    v.insert(v.end(), {s.X1, s.Y1, s.X2, s.Y2, s.X3, s.Y3, s.X4, s.Y4});
  for (const auto& b : D.BlockInserts) v.insert(v.end(), {b.X, b.Y});
  return v;
}

// One entity in a drawing of its own, judged against the 100 x 100 frame at
// the origin: kept or left out.
TEST(ExtractFrame, WhichEntitiesAreKept) {
  // Each case builds a drawing holding only its entity, so order entry 0 is that entity and the
  // only one judged.
  const struct {
    const char* what;
    std::function<void(TJwwData&)> add;
    bool kept;
  } cases[] = {
      {"line inside", [](TJwwData& d) { AddLine(d, 10, 10, 20, 20); }, true},
      {"line crossing, both ends outside", [](TJwwData& d) { AddLine(d, -50, 50, 150, 50); }, true},
      {"line along a side", [](TJwwData& d) { AddLine(d, 0, 0, 100, 0); }, false},
      {"line outside", [](TJwwData& d) { AddLine(d, 110, 0, 110, 100); }, false},
      {"stray line of the frame attributes",
       [](TJwwData& d) { jwwbuild::SetFrameAttributes(AddLine(d, 10, 10, 20, 10)); },
       false},
      {"circle inside", [](TJwwData& d) { AddArc(d, 50, 50, 10, 0, 2 * kPi, true); }, true},
      {"circle enclosing the frame", [](TJwwData& d) { AddArc(d, 50, 50, 200, 0, 2 * kPi, true); },
       false},
      {"circle whose square crosses the frame",
       [](TJwwData& d) { AddArc(d, 50, 50, 60, 0, 2 * kPi, true); }, true},
      {"arc reaching in by its chord", [](TJwwData& d) { AddArc(d, 50, -20, 40, 0, kPi, false); },
       true},
      {"arc whose curve dips in, chords outside",
       [](TJwwData& d) { AddArc(d, 120, 120, 30, 210 * kPi / 180, 330 * kPi / 180, false); },
       false},
      {"point inside", [](TJwwData& d) { AddPoint(d, 99, 1); }, true},
      {"point on the edge", [](TJwwData& d) { AddPoint(d, 100, 50); }, false},
      {"text inside", [](TJwwData& d) { AddText(d, 10, 10, "plan", 1, 1); }, true},
      {"text whose base line stays outside",
       [](TJwwData& d) { AddText(d, 10, -5, "plan", 1, 1).EndY = -1; }, false},
      {"name text", [](TJwwData& d) { AddText(d, 10, 10, "【名】A"); }, false},
      {"refused name text", [](TJwwData& d) { AddText(d, 10, 10, "【名】"); }, false},
      {"colour-9 text of kind 1", [](TJwwData& d) { AddText(d, 10, 10, "【名】A", 1); }, true},
      {"dimension line inside", [](TJwwData& d) { AddDimension(d, 10, 10, 90, 10, 200, 200); },
       true},
      {"dimension text inside only", [](TJwwData& d) { AddDimension(d, 10, -10, 90, -10, 40, 40); },
       false},
      {"polygon inside", [](TJwwData& d) { AddSolid(d, 1, 10, 10, 20, 10, 20, 20, 10, 20); }, true},
      {"polygon enclosing the frame",
       [](TJwwData& d) { AddSolid(d, 1, -10, -10, 110, -10, 110, 110, -10, 110); }, false},
      {"style 100 solid is a polygon",
       [](TJwwData& d) { AddSolid(d, 100, -10, -10, 110, -10, 110, 110, -10, 110); }, false},
      {"triangle: corner 4 on corner 3, closing edge crosses",
       [](TJwwData& d) { AddSolid(d, 1, -10, 50, -10, 200, 110, 200, 110, 200); }, true},
      {"quadrilateral: corner 4 apart, closing edges outside",
       [](TJwwData& d) { AddSolid(d, 1, -10, 50, -10, 200, 110, 200, -20, 150); }, false},
      {"segment: corner 3 on corner 2",
       [](TJwwData& d) { AddSolid(d, 1, -10, 50, 110, 50, 110, 50, 110, 150); }, true},
      {"segment: the other corners do not count",
       [](TJwwData& d) { AddSolid(d, 1, -10, 150, 110, 150, 110, 150, 50, 50); }, false},
      {"round solid 101 n 0, one radius reaching in",
       [](TJwwData& d) { AddSolid(d, 101, 200, 60, 250, 1, 0, kPi / 2, kPi / 2, 0); }, true},
      {"round solid 101 n 5, same arc",
       [](TJwwData& d) { AddSolid(d, 101, 200, 60, 250, 1, 0, kPi / 2, kPi / 2, 5); }, false},
      {"round solid 101 n 100, whole ellipse inside",
       [](TJwwData& d) { AddSolid(d, 101, 50, 50, 10, 1, 0, 0, 0.1, 100.7); }, true},
      {"round solid 111 n 1, whole ellipse enclosing",
       [](TJwwData& d) { AddSolid(d, 111, 50, 50, 200, 1, 0, 0, 0.1, 1); }, false},
      // An arc round the frame whose chord from its end back to its start
      // crosses the frame at y = 50.
      {"round solid 102: its five-point chain stays open",
       [](TJwwData& d) {
         AddSolid(d, 102, 50, 50 + 100 * std::sqrt(3.0), 200, 1, 0, -kPi / 3, 5 * kPi / 3, 0);
       },
       false},
      {"round solid 111 n 0: the same arc's triangle closes",
       [](TJwwData& d) {
         AddSolid(d, 111, 50, 50 + 100 * std::sqrt(3.0), 200, 1, 0, -kPi / 3, 5 * kPi / 3, 0);
       },
       true},
      {"insert inside", [](TJwwData& d) { AddInsert(d, 50, 50); }, true},
      {"insert outside", [](TJwwData& d) { AddInsert(d, -1, 50); }, false},
  };
  for (const auto& c : cases) {
    TJwwData d;
    c.add(d);
    // Kinds are numbered from 1, which is why the count for the entity's kind sits at index kind -
    // 1 below.
    const int32_t kind = d.EntityOrder[0].Kind;
    const auto before = KindCounts(d);
    ExtractFrame(d, Frame(0, 0, 100, 100), 0, false, 0);
    // A left-out entity is shown only by its order entry's Kind gaining 100; a kept one keeps its
    // kind.
    EXPECT_EQ(d.EntityOrder[0].Kind, c.kept ? kind : kind + 100) << c.what;
    auto expected = before;
    if (!c.kept) --expected[kind - 1];
    EXPECT_EQ(KindCounts(d), expected) << c.what;
    // Marking lowers only the kind's count; the header's entity count stays at 1 either way.
    EXPECT_EQ(d.Header.EntityCount, 1) << c.what;
  }
}

// The list is read as upper-case hexadecimal digits, so "0A" selects layers 0 and 10. The entity
// must also lie in the named group, and "0a" selects nothing.
TEST(ExtractFrame, LayerFilter) {
  const struct {
    const char* what;
    int32_t group;
    std::string list;
    uint16_t entityGroup, entityLayer;
    bool kept;
  } cases[] = {
      {"0A selects layer 10", 3, "0A", 3, 10, true},
      {"0A selects layer 0", 3, "0A", 3, 0, true},
      {"0A leaves layer 1 out", 3, "0A", 3, 1, false},
      {"another group", 3, "0A", 2, 10, false},
      {"lower case is no layer digit", 3, "0a", 3, 10, false},
      {"no group: no filter", -1, "0A", 2, 1, true},
      {"no list: no filter", 3, "", 2, 1, true},
      {"layers above F in hexadecimal", 3, "1F", 3, 0x1F, true},
  };
  for (const auto& c : cases) {
    TJwwData d;
    auto& p = AddPoint(d, 50, 50);
    p.LayerGroup = c.entityGroup;
    p.Layer = c.entityLayer;
    ExtractFrame(d, Frame(0, 0, 100, 100, c.group, c.list), 0, false, 0);
    // The point's kind is 3, so being left out by the filter turns it into 103.
    EXPECT_EQ(d.EntityOrder[0].Kind, c.kept ? 3 : 103) << c.what;
  }

  // A dimension passes on its line's or its text's layer, not its own.
  for (const bool onText : {false, true}) {
    TJwwData d;
    auto& m = AddDimension(d, 10, 10, 90, 10, 40, 40);
    m.LayerGroup = 3;
    m.Layer = 10;
    // The cast gives both arms of the conditional the common base type, since a text record and a
    // line record are different types.
    TEntJwwBase& passing = onText ? static_cast<TEntJwwBase&>(m.DimText) : m.DimLine;
    passing.LayerGroup = 3;
    passing.Layer = 10;
    ExtractFrame(d, Frame(0, 0, 100, 100, 3, "A"), 0, false, 0);
    EXPECT_EQ(d.EntityOrder[0].Kind, 5) << onText;
    m.DimText.Layer = m.DimLine.Layer = 0;
    d.EntityOrder[0].Kind = 5;
    ExtractFrame(d, Frame(0, 0, 100, 100, 3, "A"), 0, false, 0);
    EXPECT_EQ(d.EntityOrder[0].Kind, 105) << onText;
  }
}

// A drawing with something of every kind around the frame 400..820 x
// 100..397 (centre 610, 248.5), all coordinates exact in binary.
struct MixedDrawing {
  TJwwData D;
  TZumenWakuField F = Frame(400, 100, 820, 397);

  MixedDrawing() {
    // The frame is 420 by 297 starting at (400, 100), so it spans 400..820 by 100..397 like F. Its
    // four lines take order entries 0..3, and the extraction leaves them out.
    jwwbuild::AddFrame(D, 400, 100, 420, 297);
    AddLine(D, 300, 200, 900, 200.25);  // crosses: kept whole
    AddLine(D, 0, 0, 10, 10);           // outside
    AddArc(D, 610, 248.5, 20, 0, 2 * kPi, true);
    AddPoint(D, 500.5, 300.125);
    AddText(D, 410, 110, "【名】Sheet");
    AddText(D, 410, 120, "note", 1, 1);
    auto& m = AddDimension(D, 420, 150, 600, 150, 500, 155);
    m.SxfLine1.StartX = 420;
    m.SxfPoint3.X = 421.5;
    m.SxfPoint3.Y = 149.75;
    AddSolid(D, 1, 450, 150, 460, 150, 460, 160, 450, 160);
    AddSolid(D, 101, 700, 300, 5, 1, 0.5, 0, kPi, 0);  // radius 5, tilt 0.5: only the centre moves
    AddInsert(D, 800.5, 390);
    AddInsert(D, 1000, 390);  // outside
  }
};

TEST(ExtractFrame, MovesKeptEntitiesToTheFrameCentre) {
  MixedDrawing m;
  ExtractFrame(m.D, m.F, 0, false, 0);
  const auto& d = m.D;
  // In order: four frame lines, the crossing line, the outside line, arc, point, name text (left
  // out), note, dimension, two solids and two inserts, the last left out.
  const int32_t expectedKinds[] = {101, 101, 101, 101, 1, 101, 2, 3, 104, 4, 5, 6, 6, 7, 107};
  ASSERT_EQ(d.EntityOrder.size(), std::size(expectedKinds));
  for (size_t i = 0; i < d.EntityOrder.size(); ++i)
    EXPECT_EQ(d.EntityOrder[i].Kind, expectedKinds[i]) << i;
  // Per kind this is 6 - 5 lines, 2 - 1 texts, both solids and 2 - 1 inserts, and one each of arc,
  // point and dimension.
  EXPECT_EQ(KindCounts(d), (std::array<int32_t, 7>{1, 1, 1, 1, 1, 2, 1}));

  // Kept entities move by minus the centre (610, 248.5), so 300 becomes -310. The line is moved
  // whole even though it runs past both sides.
  EXPECT_EQ(d.Lines[4].StartX, 300 - 610.0);
  EXPECT_EQ(d.Lines[4].EndX, 900 - 610.0);
  EXPECT_EQ(d.Lines[4].EndY, 200.25 - 248.5);
  EXPECT_EQ(d.Lines[5].StartX, 0);  // left out: not moved
  EXPECT_EQ(d.Arcs[0].CenterX, 0);
  EXPECT_EQ(d.Arcs[0].CenterY, 0);
  EXPECT_EQ(d.Arcs[0].Radius, 20);
  EXPECT_EQ(d.Points[0].Y, 300.125 - 248.5);
  EXPECT_EQ(d.Texts[0].StartX, 410);  // the name text stays where it was
  EXPECT_EQ(d.Texts[1].EndX, 420 - 610.0);
  const auto& dim = d.Dimensions[0];
  EXPECT_EQ(dim.DimLine.EndX, 600 - 610.0);
  EXPECT_EQ(dim.DimText.StartY, 155 - 248.5);
  EXPECT_EQ(dim.SxfLine1.StartX, 420 - 610.0);
  // SxfLine2 was left at y = 0 by the builder, yet it still moves to -248.5: every sub-record of a
  // kept dimension moves, not just the visible line.
  EXPECT_EQ(dim.SxfLine2.EndY, -248.5);
  EXPECT_EQ(dim.SxfPoint3.X, 421.5 - 610);
  EXPECT_EQ(dim.SxfPoint3.Y, 149.75 - 248.5);
  EXPECT_EQ(d.Solids[0].X3, 460 - 610.0);
  EXPECT_EQ(d.Solids[0].Y4, 160 - 248.5);
  const auto& round = d.Solids[1];
  EXPECT_EQ(round.X1, 700 - 610.0);
  EXPECT_EQ(round.Y1, 300 - 248.5);
  // A round solid moves by its centre only. Its radius 5, flatness 1, tilt 0.5 and angle π keep
  // their values.
  EXPECT_EQ(round.X2, 5);
  EXPECT_EQ(round.Y2, 1);
  EXPECT_EQ(round.X3, 0.5);
  EXPECT_EQ(round.X4, kPi);
  EXPECT_EQ(d.BlockInserts[0].X, 800.5 - 610);
  EXPECT_EQ(d.BlockInserts[1].X, 1000);

  // The 420 by 297 frame gives code 3, the same as PaperSizeOf's table entry for those sides.
  EXPECT_EQ(d.Header.PaperSize, 3);
  // Left-out entries stay in the list, so the header count stays at the full 15.
  EXPECT_EQ(d.Header.EntityCount, 15);
}

TEST(ExtractFrame, ShiftBackAndRestoreGiveTheDrawingBack) {
  MixedDrawing m;
  m.D.Header.PaperSize = 2;
  m.D.Header.PrintOriginX = 12.5;
  m.D.Header.PrintOriginY = -3;
  const auto coords = Coordinates(m.D);
  const auto order = m.D.EntityOrder;
  std::vector<TEntJwwOrderItem> saved;
  SaveIndex(m.D, saved);
  const auto counts = KindCounts(m.D);

  // Two outputs in a row, as the run makes them: the second sees the drawing
  // as it was loaded.
  const TZumenWakuField frames[] = {m.F, Frame(0, 0, 100, 50)};
  for (const auto& f : frames) {
    ExtractFrame(m.D, f, 0, false, 0);
    // The print origin is cleared by each extraction whatever it held before, here (12.5, -3).
    EXPECT_EQ(m.D.Header.PrintOriginX, 0);
    EXPECT_EQ(m.D.Header.PrintOriginY, 0);
    ShiftBack(m.D, f);
    RestoreIndex(m.D, saved);
    // The seven counts run from kKindLine to kKindBlockInsert. RestoreIndex leaves them alone, so
    // the test restores them as the run would.
    for (int32_t k = kKindLine; k <= kKindBlockInsert; ++k) *KindCount(m.D, k) = counts[k - kKindLine];
    EXPECT_EQ(Coordinates(m.D), coords);
    EXPECT_EQ(m.D.EntityOrder, order);
  }
  // The second frame holds only the short line (the fifth line).
  ExtractFrame(m.D, frames[1], 0, false, 0);
  // Only the line from (0, 0) to (10, 10) reaches into the 100 by 50 frame.
  EXPECT_EQ(KindCounts(m.D), (std::array<int32_t, 7>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.D.Header.PaperSize, 4);

  // An empty saved list restores nothing.
  RestoreIndex(m.D, {});
  // Entry 0, a frame line, keeps the 101 it got from the second frame, because an empty list
  // copies nothing back.
  EXPECT_EQ(m.D.EntityOrder[0].Kind, 101);
}

TEST(ExtractFrame, AuxiliaryFrame) {
  TJwwData d;
  jwwbuild::AddFrame(d, 0, 0, 420, 297);
  AddPoint(d, 5, 5);
  AppendAuxiliaryFrame(d);
  // Four frame lines plus four appended lines. The point makes the order list nine entries long,
  // with the new lines at entries 5..8.
  ASSERT_EQ(d.LineCount, 8);
  ASSERT_EQ(d.Lines.size(), 8u);
  EXPECT_EQ(d.Header.EntityCount, 9);
  ASSERT_EQ(d.EntityOrder.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    const auto& l = d.Lines[4 + i];
    EXPECT_EQ(l.PenColor, 9);
    EXPECT_EQ(l.PenStyle, 1);
    EXPECT_EQ(l.PenWidth, 0);
    EXPECT_EQ(l.Layer, 15);
    EXPECT_EQ(l.LayerGroup, 15);
    EXPECT_EQ(d.EntityOrder[5 + i], (TEntJwwOrderItem{1, 4 + i}));
  }

  // Margin 10 on 420 x 297, seen from the frame's centre; the layer filter
  // leaves the point out but never the auxiliary lines.
  const auto f = Frame(0, 0, 420, 297, 0, "5");
  ExtractFrame(d, f, 0, true, 10);
  // An inset of 10 on 0..420 by 0..297 gives 10..410 by 10..287. Taking away the centre (210,
  // 148.5) leaves ±200 by ±138.5.
  const double corners[4][2] = {{-200, -138.5}, {200, -138.5}, {200, 138.5}, {-200, 138.5}};
  for (int i = 0; i < 4; ++i) {
    const auto& l = d.Lines[4 + i];
    EXPECT_EQ(l.StartX, corners[i][0]) << i;
    EXPECT_EQ(l.StartY, corners[i][1]) << i;
    EXPECT_EQ(l.EndX, corners[(i + 1) % 4][0]) << i;
    EXPECT_EQ(l.EndY, corners[(i + 1) % 4][1]) << i;
    EXPECT_EQ(d.EntityOrder[5 + i].Kind, 1);
  }
  // The point fails the group 0 list "5" filter, while the auxiliary lines pass regardless of it.
  EXPECT_EQ(d.EntityOrder[4].Kind, 103);
  EXPECT_EQ(d.LineCount, 4);  // the four auxiliary lines alone are left

  ShiftBack(d, f);
  // After shifting back, the auxiliary rectangle lies at the inset edge in drawing coordinates, 10
  // and 287, not on the frame.
  EXPECT_EQ(d.Lines[4].StartX, 10);
  EXPECT_EQ(d.Lines[6].StartY, 287);

  // A margin beyond half the frame turns the rectangle over and puts it
  // outside; it is still kept.
  std::vector<TEntJwwOrderItem> saved{{101, 0}, {101, 1}, {101, 2}, {101, 3}, {3, 0},
                                      {1, 4},   {1, 5},   {1, 6},   {1, 7}};
  // This list holds the entries as they were before extraction. The counts RestoreIndex leaves are
  // set by hand on the next lines.
  RestoreIndex(d, saved);
  d.LineCount = 8;
  d.PointCount = 1;
  ExtractFrame(d, Frame(0, 0, 420, 297), 0, true, 300);
  // With margin 300 the left edge is 0 + 300 - 210 = 90, and the right edge is 420 - 300 - 210 =
  // -90. The rectangle is mirrored, yet its lines keep kind 1.
  EXPECT_EQ(d.Lines[4].StartX, -210 + 300);
  EXPECT_EQ(d.Lines[4].EndX, -210 + 300 + (420 - 600));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.EntityOrder[5 + i].Kind, 1);

  // Without the option the last four lines are ordinary lines.
  RestoreIndex(d, saved);
  d.LineCount = 8;
  ExtractFrame(d, Frame(1000, 1000, 1100, 1100), 0, false, 10);
  // The frame at 1000..1100 holds none of the four lines, so without the option they are left out
  // like any others.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.EntityOrder[5 + i].Kind, 101);
}

// The entries include one pointing past the single point, one of kind 0, and one of unknown kind
// 42. The header also claims five entries where the list holds four.
TEST(ExtractFrame, DamagedOrderEntriesArePassedOver) {
  TJwwData d;
  AddPoint(d, 50, 50);
  d.EntityOrder.push_back({3, 7});  // no such point
  d.EntityOrder.push_back({0, 0});  // never filled
  d.EntityOrder.push_back({42, 0});
  d.Header.EntityCount = 5;  // more than the list holds
  ExtractFrame(d, Frame(0, 0, 100, 100), 0, false, 0);
  ShiftBack(d, Frame(0, 0, 100, 100));
  EXPECT_EQ(d.Points[0].X, 50);
  // The kept point is moved and shifted back to 50. No damaged entry lowers any count, so
  // PointCount stays 1.
  EXPECT_EQ(d.PointCount, 1);
  EXPECT_EQ(d.EntityOrder[1], (TEntJwwOrderItem{3, 7}));
  EXPECT_EQ(d.EntityOrder[3].Kind, 42);
  std::vector<TEntJwwOrderItem> saved;
  SaveIndex(d, saved);
  // Only the four entries the list holds are saved: the header's 5 is capped at the list's length.
  EXPECT_EQ(saved.size(), 4u);
}

}  // namespace
}  // namespace separator
