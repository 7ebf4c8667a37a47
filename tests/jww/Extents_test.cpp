#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "jww/AttributeTable.h"
#include "jww/Drawing.h"
#include "jww/Geometry.h"
#include "jww/Context.h"
#include "support/JwwBuilder.h"

namespace jww {
namespace {

struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

void ExpectBox(const Box& b, double minX, double minY, double maxX, double maxY) {
  EXPECT_NEAR(b.minX, minX, 1e-9);
  EXPECT_NEAR(b.minY, minY, 1e-9);
  EXPECT_NEAR(b.maxX, maxX, 1e-9);
  EXPECT_NEAR(b.maxY, maxY, 1e-9);
}

TEST(Extents, StartAndAdd) {
  Box b{1, 2, 3, 4};
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 5, -1);
  ExpectBox(b, 5, -1, 5, -1);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 10, 5);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 0, 0);
  ExpectBox(b, 0, -1, 10, 5);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 3, 3);  // inside
  ExpectBox(b, 0, -1, 10, 5);
}

TEST(Extents, LimitHoldsOnlyTheOuterSide) {
  // A start beyond the limit leaves the box inverted: the limit bounds a
  // minimum only from below and a maximum only from above.
  Box b;
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 2e8, 0);
  EXPECT_EQ(b.minX, 2e8);
  EXPECT_EQ(b.maxX, 1e8);
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, -3e8, -5e8);
  EXPECT_EQ(b.minX, -1e8);
  EXPECT_EQ(b.maxX, -3e8);
  EXPECT_EQ(b.minY, -1e8);
  EXPECT_EQ(b.maxY, -5e8);

  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 0, 0);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 1e300, -HUGE_VAL);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, -HUGE_VAL, 1e9);
  ExpectBox(b, -1e8, -1e8, 1e8, 1e8);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, NAN, NAN);
  ExpectBox(b, -1e8, -1e8, 1e8, 1e8);
}

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEntJwwLine Line(double x1, double y1, double x2, double y2) {
  TEntJwwLine l;
  l.StartX = x1;
  l.StartY = y1;
  l.EndX = x2;
  l.EndY = y2;
  return l;
}

TEntJwwArc Arc(double cx, double cy, double r, double startDeg, double sweepDeg, double tiltDeg = 0,
               bool full = false, double flatness = 1) {
  TEntJwwArc a;
  a.CenterX = cx;
  a.CenterY = cy;
  a.Radius = r;
  a.StartAngle = startDeg * kDeg;
  a.ArcAngle = sweepDeg * kDeg;
  a.TiltAngle = tiltDeg * kDeg;
  a.Flatness = flatness;
  a.FullCircle = full ? 1 : 0;
  return a;
}

TEntJwwText Text(double x1, double y1, double x2, double y2, const std::string& s) {
  TEntJwwText t;
  t.StartX = x1;
  t.StartY = y1;
  t.EndX = x2;
  t.EndY = y2;
  t.SizeY = 5;
  t.Text = s;
  return t;
}

TEntJwwPoint Point(double x, double y) {
  TEntJwwPoint p;
  p.X = x;
  p.Y = y;
  return p;
}

TEntJwwBlockInsert Insert(double x, double y, double sx, double sy, double angle, int32_t blockNo) {
  TEntJwwBlockInsert b;
  b.X = x;
  b.Y = y;
  b.ScaleX = sx;
  b.ScaleY = sy;
  b.Angle = angle;
  b.BlockNo = blockNo;
  return b;
}

// A node placing definition DefIndex as an insert with these values would.
TEntJwwBlockTree Node(int32_t defIndex, double x, double y, double sx, double sy, double angle) {
  TEntJwwBlockTree n;
  n.DefIndex = defIndex;
  n.OriginX = x;
  n.OriginY = y;
  n.M11 = std::cos(angle) * sx;
  n.M12 = -std::sin(angle) * sy;
  n.M21 = std::sin(angle) * sx;
  n.M22 = std::cos(angle) * sy;
  return n;
}

class DrawingExtents : public ::testing::Test {
 protected:
  /// The box the drawing holds before it is computed.
  void SetBox(double minX, double minY, double maxX, double maxY) {
    D.DrawingMinX = minX;
    D.DrawingMinY = minY;
    D.DrawingMaxX = maxX;
    D.DrawingMaxY = maxY;
  }

  Box Compute() {
    D.ComputeExtents();
    return Box{D.DrawingMinX, D.DrawingMinY, D.DrawingMaxX, D.DrawingMaxY};
  }

  void Add(const TEntJwwLine& l) { jwwbuild::Add(D, l); }
  void Add(const TEntJwwArc& a) { jwwbuild::Add(D, a); }
  void Add(const TEntJwwPoint& p) { jwwbuild::Add(D, p); }
  void Add(const TEntJwwText& t) { jwwbuild::Add(D, t); }
  void Add(const TEntJwwDimension& x) { jwwbuild::Add(D, x); }
  void Add(const TEntJwwSolid& x) { jwwbuild::Add(D, x); }
  void Add(const TEntJwwBlockInsert& x) { jwwbuild::Add(D, x); }
  void AddNode(const TEntJwwBlockTree& n) {
    D.BlockTree.push_back(n);
    D.BlockTreeCount = static_cast<int32_t>(D.BlockTree.size());
  }

  TJwwData D;
};

TEST_F(DrawingExtents, EmptyDrawingKeepsThePreviousBox) {
  ExpectBox(Compute(), 0, 0, 0, 0);

  Add(Line(0, 0, 100, 50));
  ExpectBox(Compute(), 0, 0, 100, 50);
  D.Clear();
  EXPECT_EQ(D.DrawingMaxX, 100.0) << "clearing leaves the drawing's box";
  ExpectBox(Compute(), 0, 0, 100, 50);
}

TEST_F(DrawingExtents, LinesAndTexts) {
  SetBox(-999, -999, 999, 999);  // a started box forgets what was there
  Add(Line(0, 0, 10, 5));
  ExpectBox(Compute(), 0, 0, 10, 5);

  D.Reset();
  Add(Text(10, 20, 40, 20, "abc"));  // the character height adds nothing
  ExpectBox(Compute(), 10, 20, 40, 20);
}

TEST_F(DrawingExtents, ArcSeedAndEnds) {
  // Alone, the arc's centre is the seed and stays in the box.
  Add(Arc(0, 0, 10, 30, 30));
  const double c = 10 * std::cos(30 * kDeg);
  ExpectBox(Compute(), 0, 0, c, c);

  // With a line first, only the arc's ends count.
  D.Reset();
  Add(Line(6, 6, 7, 7));
  Add(Arc(0, 0, 10, 30, 30));
  ExpectBox(Compute(), 5, 5, c, c);
}

TEST_F(DrawingExtents, ArcSweepPassingAxisPoints) {
  const double e = 10 * std::cos(10 * kDeg), f = 10 * std::sin(10 * kDeg);
  const double h = 10 * std::sqrt(0.5);
  const double s80 = 5 * std::sin(80 * kDeg), c80 = 10 * std::cos(80 * kDeg);
  const struct {
    const char* name;
    TEntJwwArc arc;
    Box box;
  } cases[] = {
      {"through 0 degrees", Arc(0, 0, 10, 350, 20), {e, -f, 10, f}},
      {"same arc, negative sweep", Arc(0, 0, 10, 10, -20), {e, -f, 10, f}},
      {"start beyond two turns", Arc(0, 0, 10, 350 + 720, 20), {e, -f, 10, f}},
      {"start three turns below zero", Arc(0, 0, 10, -10 - 3 * 360, 20), {e, -f, 10, f}},
      {"start two turns below 10 degrees", Arc(0, 0, 10, 10 - 720, 90),
       {10 * std::cos(100 * kDeg), f, e, 10}},
      {"just past the axis at 0", Arc(0, 0, 10, 350, 10.5), {e, -f, 10, 10 * std::sin(0.5 * kDeg)}},
      {"upper half", Arc(0, 0, 10, 0, 180), {-10, 0, 10, 10}},
      {"three quarters from 45", Arc(0, 0, 10, 45, 270), {-10, -10, h, 10}},
      {"more than a turn", Arc(0, 0, 10, 10, 400), {-10, -10, 10, 10}},
      // Flatness 0.5 turned a quarter: the short axis end at 90 lies at (-5, 0).
      {"tilted elliptic arc", Arc(0, 0, 10, 80, 20, 90, false, 0.5), {-5, -c80, -s80, c80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    D.Reset();
    // Seed on the arc's start so the box is the arc's own share.
    double x = 0, y = 0;
    EllipsePoint(c.arc.CenterX, c.arc.CenterY, c.arc.Radius, c.arc.Flatness, c.arc.TiltAngle,
                 c.arc.StartAngle, x, y);
    Add(Line(x, y, x, y));
    Add(c.arc);
    ExpectBox(Compute(), c.box.minX, c.box.minY, c.box.maxX, c.box.maxY);
  }
}

TEST_F(DrawingExtents, WholeCircles) {
  Add(Arc(0, 0, 10, 0, 360, 0, true));
  ExpectBox(Compute(), -10, -10, 10, 10);
  D.Reset();
  Add(Arc(0, 0, 10, 123, 5, 45, true));  // start and sweep play no part
  const double h = 10 * std::sqrt(0.5);
  ExpectBox(Compute(), -h, -h, h, h);
  D.Reset();
  Add(Arc(1, 2, 10, 0, 360, 0, true, 0.5));
  ExpectBox(Compute(), -9, -3, 11, 7);
}

TEST_F(DrawingExtents, ImageTexts) {
  const struct {
    const char* text;
    bool topLevel;
    Box box;
  } cases[] = {
      {"^@BMimage.bmp,100,50", true, {10, 20, 110, 70}},
      {"^@BMimage.bmp,80", true, {10, 20, 90, 100}},
      {"^@BMimage.bmp", true, {10, 20, 10, 20}},
      {"^@BMa.bmp,x,y", true, {10, 20, 10, 20}},
      {"^@BMa.bmp,-5,1,2", true, {5, 20, 10, 20}},
      {"^@BMimage.bmp,100,50", false, {10, 20, 10, 20}},
      {"^@Bmimage.bmp,100,50", true, {10, 20, 10, 20}},
      {"xx^@BM,100,50", true, {10, 20, 10, 20}},
  };
  for (const auto& c : cases) {
    D.Reset();
    if (c.topLevel) {
      Add(Text(10, 20, 10, 20, c.text));
    } else {
      // Inside a definition placed where it stands: only start and end.
      Add(Point(10, 20));
      TEntJwwBlockDef def;
      def.Texts.push_back(Text(10, 20, 10, 20, c.text));
      def.TextCount = 1;
      D.BlockDefs.push_back(def);
      D.BlockDefListCount = 1;
      AddNode(Node(0, 0, 0, 1, 1, 0));
    }
    SCOPED_TRACE(c.text);
    ExpectBox(Compute(), c.box.minX, c.box.minY, c.box.maxX, c.box.maxY);
  }
}

TEST_F(DrawingExtents, SolidsAndRoundSolids) {
  TEntJwwSolid s;
  s.X1 = 1, s.Y1 = 2, s.X2 = 5, s.Y2 = -1, s.X3 = 3, s.Y3 = 7, s.X4 = -2, s.Y4 = 0;
  s.PenStyle = 100;
  Add(s);
  ExpectBox(Compute(), -2, -1, 5, 7);

  D.Reset();
  TEntJwwSolid r;
  r.PenStyle = 101;
  r.X1 = 5, r.Y1 = 5, r.X2 = 2, r.Y2 = 1, r.X3 = 0;
  r.Y3 = 0.1, r.X4 = 0.2;  // a thin slice still gives all four axis ends
  Add(r);
  ExpectBox(Compute(), 3, 3, 7, 7);

  D.Reset();
  r.PenStyle = 255;
  r.X3 = kPi / 2;  // tilted a quarter turn, half as wide across
  r.Y2 = 0.5;
  Add(r);
  ExpectBox(Compute(), 4, 3, 6, 7);
}

TEST_F(DrawingExtents, DimensionsTakeTheirSxfLinesOnlyInSxfMode) {
  TEntJwwDimension dim;
  dim.DimLine = Line(0, 0, 10, 0);
  dim.DimText.StartX = 2, dim.DimText.StartY = 3, dim.DimText.EndX = 8, dim.DimText.EndY = 4;
  dim.SxfLine1 = Line(-5, -5, -5, -6);
  dim.SxfLine2 = Line(15, 0, 15, 9);
  dim.SxfPoint1 = Point(100, 100);
  dim.SxfPoint4 = Point(-100, -100);
  Add(dim);
  ExpectBox(Compute(), 0, 0, 10, 4);
  D.Dimensions[0].SxfMode = 2;
  ExpectBox(Compute(), -5, -6, 15, 9);
}

TEST_F(DrawingExtents, SeedOrderAndLimits) {
  // The seed comes from the first kind that has a record, in kind order.
  TEntJwwSolid s;
  s.X1 = 50, s.Y1 = 60, s.X2 = 51, s.Y2 = 61, s.X3 = 52, s.Y3 = 62, s.X4 = 53, s.Y4 = 63;
  Add(s);
  Add(Insert(-40, -30, 1, 1, 0, 9));
  ExpectBox(Compute(), 50, 60, 53, 63);
  D.Solids.clear();
  D.SolidCount = 0;
  // An insert's position is the seed even without a definition.
  ExpectBox(Compute(), -40, -30, -40, -30);

  D.Reset();
  Add(Point(2e8, 0));
  Box b = Compute();
  EXPECT_EQ(b.minX, 2e8);
  EXPECT_EQ(b.maxX, 1e8);
  D.Reset();
  Add(Point(-3e8, 0));
  b = Compute();
  EXPECT_EQ(b.minX, -1e8);
  EXPECT_EQ(b.maxX, -3e8);
}

TEST_F(DrawingExtents, EveryRecordCountsWhateverItsOrderEntry) {
  Add(Line(0, 0, 1, 1));
  Add(Line(5, 5, 6, 6));
  D.Lines[1].Layer = 15;
  D.Lines[1].LayerGroup = 15;
  D.EntityOrder = {{101, 0}};  // the second line has no entry at all
  D.Header.EntityCount = 1;
  ExpectBox(Compute(), 0, 0, 6, 6);
  // A count lowered below its array hides the records past it.
  D.LineCount = 1;
  ExpectBox(Compute(), 0, 0, 1, 1);
}

TEST_F(DrawingExtents, BlockContentsThroughTheTree) {
  TEntJwwBlockDef def;
  def.BlockNo = 3;
  def.Lines.push_back(Line(0, 0, 10, 0));
  def.LineCount = 1;
  def.Texts.push_back(Text(0, 1, 0, 1, "^@BMa.bmp,500,500"));
  def.TextCount = 1;
  def.BlockInserts.push_back(Insert(1000, 1000, 1, 1, 0, 3));  // has its own node, or none
  def.BlockInsertCount = 1;
  D.BlockDefs.push_back(def);
  D.BlockDefListCount = 1;

  Add(Insert(100, 0, 2, 1, kPi / 2, 3));
  AddNode(Node(0, 100, 0, 2, 1, kPi / 2));
  ExpectBox(Compute(), 99, 0, 100, 20);

  // Each placement is walked: three inserts, three copies.
  AddNode(Node(0, -50, 0, 1, 1, 0));
  AddNode(Node(0, 0, -70, 1, 1, kPi));
  ExpectBox(Compute(), -50, -71, 100, 20);

  // A node without a definition, or with one outside the list, adds nothing.
  AddNode(Node(-1, 5000, 5000, 1, 1, 0));
  AddNode(Node(7, 5000, 5000, 1, 1, 0));
  ExpectBox(Compute(), -50, -71, 100, 20);
  D.BlockTreeCount = 1;
  ExpectBox(Compute(), 99, 0, 100, 20);
}

TEST_F(DrawingExtents, DamagedRecordsNeitherHangNorCrash) {
  const double wild[] = {1e300, -1e300, kInf, -kInf, kNaN, 1e308, -1e308, 4e-320};
  Add(Line(1, 2, 3, 4));
  for (double a : wild) {
    for (double b : wild) {
      TEntJwwArc arc = Arc(0, 0, 10, 0, 0);
      arc.StartAngle = a;
      arc.ArcAngle = b;
      Add(arc);
      arc.TiltAngle = b;
      arc.Radius = a;
      Add(arc);
      arc.FullCircle = 1;
      Add(arc);
    }
  }
  TEntJwwSolid round;
  round.PenStyle = 200;
  round.X2 = kInf;
  round.X3 = kNaN;
  Add(round);
  Add(Text(0, 0, 0, 0, "^@BM,1e999,-1e999"));
  // Counts beyond the arrays and a tree count beyond the tree.
  D.ArcCount = 1 << 30;
  D.PointCount = 5;
  D.BlockTreeCount = 9;
  AddNode(Node(3, 0, 0, kNaN, kInf, 0));
  TEntJwwBlockDef def;
  def.LineCount = 1000;
  def.TextCount = -4;
  D.BlockDefs.push_back(def);
  AddNode(Node(0, 0, 0, 1, 1, 0));
  D.BlockTreeCount = 1000;
  Box b = Compute();
  for (double v : {b.minX, b.minY, b.maxX, b.maxY}) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(std::fabs(v), 1e8);
  }

  // A huge but finite start still finds the axis points its sweep passes.
  D.Reset();
  TEntJwwArc far = Arc(0, 0, 10, 0, 0);
  far.StartAngle = 1e300;
  far.ArcAngle = 2 * kPi + 0.1;
  Add(Line(0, 0, 0, 0));
  Add(far);
  ExpectBox(Compute(), -10, -10, 10, 10);
}

TEST_F(DrawingExtents, PlacementsFromTheBuiltBlockTree) {
  // Definition 3 holds a line; definition 4 holds an insert of 3 turned a
  // quarter at (10, 0), and an insert of itself, which the tree expands once.
  TEntJwwBlockDef& inner = jwwtest::AddBlockDef(D, 3, "inner");
  jwwtest::Add(inner, Line(0, 0, 10, 0));
  TEntJwwBlockDef& outer = jwwtest::AddBlockDef(D, 4, "outer");
  jwwtest::Add(outer, Insert(10, 0, 1, 1, kPi / 2, 3));
  jwwtest::Add(outer, Insert(0, 0, 1, 1, 0, 4));

  // The insert at (100, 0), scale 2 by 1, a quarter turn: the line's ends
  // land at (100, 0) and (100, 20).
  jwwtest::Add(D, Insert(100, 0, 2, 1, kPi / 2, 3));
  D.BuildBlockTree();
  ExpectBox(Compute(), 100, 0, 100, 20);

  // Definition 4 at (200, 100), scale 2: its inner line runs from (10, 0) to
  // (10, 10) in its own frame, so (220, 100) to (220, 120) in the drawing.
  jwwtest::Add(D, Insert(200, 100, 2, 2, 0, 4));
  D.BuildBlockTree();
  ExpectBox(Compute(), 100, 0, 220, 120);

  // An insert of a number without a definition adds nothing but, first,
  // nothing else would seed the box.
  D.Reset();
  jwwtest::Add(D, Insert(-5, 7, 1, 1, 0, 99));
  D.BuildBlockTree();
  ExpectBox(Compute(), -5, 7, -5, 7);
}

// Sets the extents' placement limit and counts every unit of work through the
// abort poll, for one test.
class WorkCount {
 public:
  WorkCount(TJwwContext& C, uint64_t Limit)
      : C(C), SavedLimit(C.ExtentPlacementLimit), SavedInterval(C.AbortPollInterval) {
    C.ExtentPlacementLimit = Limit;
    C.AbortPollInterval = 1;
    C.AbortPoll = [this] {
      ++Units;
      return Units > StopAfter;
    };
  }
  ~WorkCount() {
    C.ExtentPlacementLimit = SavedLimit;
    C.AbortPollInterval = SavedInterval;
    C.AbortPoll = nullptr;
  }
  uint64_t Units = 0;
  uint64_t StopAfter = UINT64_MAX;

 private:
  TJwwContext& C;
  uint64_t SavedLimit;
  uint32_t SavedInterval;
};

bool Holds(const Box& outer, const Box& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX &&
         outer.maxY >= inner.maxY;
}

// One insert of A, A with Fan inserts of B, B with Fan inserts of C turned a
// little, C with Lines lines: Fan * Fan placements of C.
void FanOut(TJwwData& D, int Fan, int Lines) {
  {
    TEntJwwBlockDef& c = jwwtest::AddBlockDef(D, 3, "C");
    for (int i = 0; i < Lines; ++i) jwwtest::Add(c, Line(i, 0, i + 1, 2));
  }
  {
    TEntJwwBlockDef& b = jwwtest::AddBlockDef(D, 2, "B");
    for (int i = 0; i < Fan; ++i) jwwtest::Add(b, Insert(0, 10.0 * i, 1, 1, 0.1 * i, 3));
  }
  {
    TEntJwwBlockDef& a = jwwtest::AddBlockDef(D, 1, "A");
    jwwtest::Add(a, Line(-1, -1, -1, -1));
    for (int i = 0; i < Fan; ++i) jwwtest::Add(a, Insert(1000.0 * i, 0, 2, 1, 0, 2));
  }
  jwwtest::Add(D, Insert(5, 5, 1, 1, kPi / 6, 1));
  D.BuildBlockTree();
}

TEST_F(DrawingExtents, PlacementsBeyondTheLimitAddPlacedDefinitionBoxes) {
  FanOut(D, 20, 50);  // 400 placements of C, 20,000 lines placed
  const Box exact = Compute();
  {
    WorkCount w(D.Context, 20001);  // all of them fit: today's walk, point for point
    const Box again = Compute();
    EXPECT_EQ(again.minX, exact.minX);
    EXPECT_EQ(again.minY, exact.minY);
    EXPECT_EQ(again.maxX, exact.maxX);
    EXPECT_EQ(again.maxY, exact.maxY);
    EXPECT_GT(w.Units, 20000u);
  }
  for (const uint64_t limit : {0, 1, 1000, 19999}) {
    WorkCount w(D.Context, limit);
    const Box bounded = Compute();
    EXPECT_TRUE(Holds(bounded, exact)) << limit;
    EXPECT_LT(w.Units, limit + 1000) << limit;  // nodes and definition boxes besides the limit
  }
}

TEST_F(DrawingExtents, PlacedDefinitionBoxesHoldTheirNestedInserts) {
  // Definition 3: a line; definition 4: a point and an insert of 3 at (10, 0)
  // turned a quarter, and an insert of itself. Placed by whole quarter turns
  // the boxes are exact; turned by 30 degrees they hold the exact box.
  {
    TEntJwwBlockDef& inner = jwwtest::AddBlockDef(D, 3, "inner");
    jwwtest::Add(inner, Line(0, 0, 10, 0));
  }
  {
    TEntJwwBlockDef& outer = jwwtest::AddBlockDef(D, 4, "outer");
    outer.Points.push_back(Point(-2, -3));
    outer.PointCount = 1;
    jwwtest::Add(outer, Insert(10, 0, 1, 1, kPi / 2, 3));
    jwwtest::Add(outer, Insert(0, 0, 1, 1, 0, 4));
  }
  Add(Point(0, 0));
  Add(Insert(100, 0, 2, 1, kPi / 2, 4));
  D.BuildBlockTree();
  const Box exact = Compute();
  ExpectBox(exact, 0, -4, 103, 20);
  {
    WorkCount w(D.Context, 0);
    ExpectBox(Compute(), 0, -4, 103, 20);
  }
  D.BlockInserts[0].Angle = kPi / 6;
  D.BuildBlockTree();
  const Box turned = Compute();
  WorkCount w(D.Context, 0);
  const Box bounded = Compute();
  EXPECT_TRUE(Holds(bounded, turned));
  EXPECT_FALSE(Holds(turned, bounded));
}

// The separator's refill of the attribute table and its extents, right after
// a read that may have stopped anywhere, on a drawing cut or garbled at every
// place: each must finish without a fault.
TEST(DrawingExtentsOnDamagedFiles, RefillAndExtentsAfterAnyRead) {
  TJwwData sample;
  jwwtest::MakeSampleDrawing(sample, 700);
  const std::string bytes = jwwtest::TJwwBuilder::Drawing(sample, 700, jwwtest::SampleImages());
  TgraAttribute table;

  auto runOn = [&](const std::string& file) {
    TJwwData d;
    jwwtest::LoadFromBytes(d, file);
    table.SetDefaultColors();
    table.SetDefaultWidths();
    table.SetDefaultPointRadii();
    table.SetDefaultLinePatterns();
    LoadPens(d, table, 1);
    LoadLineTypes(d, table, 1, 0.035);
    d.ExportLayerTable(table);
    d.ComputeExtents();
    for (const auto& p : table.LinePatterns) {
      ASSERT_GE(p.SegmentCount, 0);
      ASSERT_LE(p.SegmentCount, 32);
    }
  };

  runOn(bytes);
  for (size_t cut = 0; cut < bytes.size(); cut += 11) runOn(bytes.substr(0, cut));
  std::mt19937 rng(7);
  for (int trial = 0; trial < 120; ++trial) {
    std::string garbled = bytes;
    for (int k = 0; k < 8; ++k) garbled[rng() % garbled.size()] = static_cast<char>(rng());
    runOn(garbled);
  }
}

}  // namespace
}  // namespace jww
