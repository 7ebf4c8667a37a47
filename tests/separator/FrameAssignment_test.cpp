// The run's one pass over a drawing against the plain narrowing of a freshly
// loaded drawing for every output: both must write the same bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ReferenceExtraction.h"
#include "SampleDrawings.h"
#include "separator/FrameAssignment.h"
#include "separator/FrameNames.h"
#include "separator/OutputSheet.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"

namespace separator {
namespace {

using namespace jww;

// One output as both runs must give it; the defaulted equality compares every field, so the frame
// and name indices, the written flag, the kept order positions and the saved bytes must all agree.
struct TOutput {
  size_t Frame;
  int32_t Name;
  bool Written;
  std::vector<size_t> Kept;  // the order entries left in
  std::string Bytes;
  friend bool operator==(const TOutput&, const TOutput&) = default;
};

// What the run does before its outputs: the auxiliary lines, the saved order,
// the frames and names.
// Given frames replace those found, for frames no drawing can hold.
void Prepare(TJwwData& D, bool Auxiliary, std::vector<TEntJwwOrderItem>& Saved,
             std::vector<TZumenWakuField>& Frames, const std::vector<TZumenWakuField>* Given) {
  // The auxiliary frame is appended before the order is saved and before frames are searched, so
  // the saved order and the frame search both include whatever it adds.
  if (Auxiliary) AppendAuxiliaryFrame(D);
  SaveIndex(D, Saved);
  FindFrames(D, 0, Frames);
  AssignNames(D, Frames);
  // Given frames replace the list only after AssignNames, so names found for the drawing's own
  // frames are dropped and each given frame keeps its own NameCount.
  if (Given) Frames = *Given;
}

// The bytes are compared for frames with a centre: moving by a centre that
// is not a number leaves only not-a-number coordinates, whose sign bits the
// processor picks.
TOutput Save(TJwwData& D, size_t J, int32_t N, bool Auxiliary, const TZumenWakuField& F) {
  // An output counts as written only when the summed kind counts exceed four with the auxiliary
  // lines, or zero without them; an unwritten output keeps empty bytes.
  TOutput o{J, N, KindCountSum(KindCounts(D)) > (Auxiliary ? 4 : 0), {}, {}};
  // Only order entries below both the header's EntityCount and the order's size are looked at, and
  // of those only kinds from kKindLine to kKindBlockInsert are recorded, by position.
  const size_t n = std::min(D.EntityOrder.size(), static_cast<size_t>(D.Header.EntityCount));
  for (size_t e = 0; e < n; ++e)
    if (D.EntityOrder[e].Kind >= kKindLine && D.EntityOrder[e].Kind <= kKindBlockInsert) o.Kept.push_back(e);
  // Each sum is tested rather than each bound: a frame from -inf to inf sums to NaN and gets no
  // bytes, while one from -1e308 to 1e308 sums to 0 and is saved.
  if (o.Written && std::isfinite(F.XMin + F.XMax) && std::isfinite(F.YMin + F.YMax)) {
    EXPECT_TRUE(jwwtest::SaveToBytes(D, D.Header.Version, o.Bytes));
  }
  return o;
}

// One load serves every output, so any change an Extract leaves behind after Release would show up
// in a later output's bytes.
std::vector<TOutput> OnePass(const std::string& Source, const std::string& ImageFolder, bool Auxiliary,
                             double Margin, const std::vector<TZumenWakuField>* Given) {
  TJwwData d;
  jwwtest::ExtractImagesInto(d.Context, ImageFolder);
  jwwtest::LoadFromBytes(d, Source);
  std::vector<TEntJwwOrderItem> saved;
  std::vector<TZumenWakuField> frames;
  Prepare(d, Auxiliary, saved, frames, Given);
  // Counts are taken after Prepare, auxiliary lines included, and must come back exactly after
  // Restore.
  const TKindCounts counts = KindCounts(d);
  TFrameAssignment pass;
  // Assign runs once for all frames; each output is then one Extract followed by one Release.
  pass.Assign(d, frames, Auxiliary);
  std::vector<TOutput> out;
  for (size_t j = 0; j < frames.size(); ++j) {
    for (int32_t n = 0; n < frames[j].NameCount; ++n) {
      pass.Extract(d, j, n, Margin);
      out.push_back(Save(d, j, n, Auxiliary, frames[j]));
      pass.Release(d);
    }
  }
  // The drawing comes back as the pass found it, the last output taken or not.
  if (!frames.empty()) pass.Extract(d, frames.size() - 1, 0, Margin);
  pass.Restore(d);
  // The saved entries are compared with the start of the restored order by Kind and Index only.
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), d.EntityOrder.begin(),
                         [](const TEntJwwOrderItem& A, const TEntJwwOrderItem& B) {
                           return A.Kind == B.Kind && A.Index == B.Index;
                         }));
  EXPECT_EQ(KindCounts(d), counts);
  return out;
}

// The images are found where OnePass extracted them.
std::vector<TOutput> FreshPerOutput(const std::string& Source, const std::string& ImageFolder, bool Auxiliary,
                                    double Margin, const std::vector<TZumenWakuField>* Given) {
  // Each pass of the inner loop loads the drawing afresh, so no output sees changes made for
  // another; ending costs a load too, as n past the frame's NameCount breaks to the next frame and
  // j past the frame count returns, leaving the result empty for a drawing without frames.
  std::vector<TOutput> out;
  for (size_t j = 0;; ++j) {
    for (int32_t n = 0;; ++n) {
      TJwwData d;
      // The fresh loads read the images from the folder and keep them bound, so OnePass must
      // already have filled it.
      d.Context.BindImageFolder = ImageFolder;
      d.Context.KeepBindImages = true;
      jwwtest::LoadFromBytes(d, Source);
      std::vector<TEntJwwOrderItem> saved;
      std::vector<TZumenWakuField> frames;
      Prepare(d, Auxiliary, saved, frames, Given);
      if (j >= frames.size()) return out;
      if (n >= frames[j].NameCount) break;
      // ExtractFrame is the plain narrowing the pass is held against, given the same frame, name,
      // auxiliary flag and margin.
      ExtractFrame(d, frames[j], n, Auxiliary, Margin);
      out.push_back(Save(d, j, n, Auxiliary, frames[j]));
    }
  }
}

// Images are extracted by the first load into a scratch folder; the fresh
// loads find them there and embed the same files.
class FramePass : public ::testing::Test {
 protected:
  void ExpectSameOutputs(const std::string& Source, bool Auxiliary, double Margin, const std::string& What,
                         const std::vector<TZumenWakuField>* Given = nullptr) {
    // The folder is emptied first so images left by a previous drawing cannot be found by this
    // one's fresh loads.
    for (const auto& e : std::filesystem::directory_iterator(Temp.Path())) std::filesystem::remove(e.path());
    // OnePass must run before FreshPerOutput, since it writes the images the fresh loads read.
    const std::vector<TOutput> pass = OnePass(Source, Temp.Path(), Auxiliary, Margin, Given);
    const std::vector<TOutput> fresh = FreshPerOutput(Source, Temp.Path(), Auxiliary, Margin, Given);
    ASSERT_EQ(pass.size(), fresh.size()) << What;
    for (size_t k = 0; k < pass.size(); ++k) {
      // The first differing output stops the test, naming its frame and name.
      ASSERT_TRUE(pass[k] == fresh[k]) << What << ": output " << k << " (frame " << pass[k].Frame << ", name "
                                       << pass[k].Name << ")";
    }
  }

  jwwtest::TTempDir Temp;
};

TEST_F(FramePass, SampleDrawing) {
  TJwwData d;
  sample::BuildSampleDrawing(d);
  // The block tree is built before the drawing is written out, as Build does for random drawings.
  d.BuildBlockTree();
  // Each version is written to bytes and checked from them, with and without the auxiliary frame,
  // at margin 5.
  for (const int32_t version : {300, 600, 700}) {
    const std::string source = jwwtest::TJwwBuilder::Drawing(d, version);
    for (const bool aux : {false, true}) ExpectSameOutputs(source, aux, 5, "version " + std::to_string(version));
  }
}

// Random drawings of every entity kind around a few frames that touch,
// overlap or nest, with coordinates on and near the frames' edges.
class TRandomDrawing {
 public:
  // The same seed always gives the same choices, so the seed named in a failure message rebuilds
  // the same drawing.
  explicit TRandomDrawing(uint32_t Seed) : Rng(Seed) {}

  std::string Build(int32_t Version) {
    TJwwData d;
    d.SizeHeaderTables();
    d.Header.Version = Version;
    // Block 1 holds a line and an image text; every insert AddEntity makes refers to it.
    TEntJwwBlockDef& def = jwwtest::AddBlockDef(d, 1, "blk");
    jwwtest::Add(def, jwwtest::MakeLine(0, 0, 5, 5));
    jwwtest::Add(def, jwwtest::MakeText(0, 0, "^@BM%temp%logo.bmp,10,10"));
    // At least one frame is always added, so Edges is never empty when Coord runs.
    const int frames = Int(1, 4);
    for (int f = 0; f < frames; ++f) {
      // Origins and sizes come from short lists so frames often share edges, overlap or nest:
      // origin 0 with width 420 beside origin 420 shares the edge x = 420.
      const double x0 = Pick({0.0, 420.0, 430.0, 100.0, -300.0}), y0 = Pick({0.0, 297.0, 50.0});
      const double w = Pick({420.0, 297.0, 210.0, 841.0}), h = Pick({297.0, 210.0, 420.0});
      // Each frame adds its four edges and its two centre lines as targets for Coord.
      Edges.insert(Edges.end(), {x0, x0 + w, y0, y0 + h, x0 + w / 2, y0 + h / 2});
      jwwtest::AddFrame(d, x0, y0, w, h);
      // Zero to two name texts per frame, placed at x0 + 20 then x0 + 10; frame 0 with k = 2 gives
      // "【名】N02" then "【名】N01", some with a layer part, on layer group 0 to 2.
      for (int k = Int(0, 2); k > 0; --k) {
        std::string name = "【名】N" + std::to_string(f) + std::to_string(k);
        if (Int(0, 1)) name += Pick<std::string>({"【Ｌ】0A", "【Ｌ】1", "【Ｌ】a", "【Ｌ】"});
        TEntJwwText t = jwwtest::MakeText(x0 + 10 * k, y0 + 10, name, 9, 0);
        t.LayerGroup = static_cast<uint16_t>(Int(0, 2));
        jwwtest::Add(d, t);
      }
    }
    // Between 10 and 60 more entities, drawn after all frames so Coord can use every frame's
    // edges.
    for (int k = Int(10, 60); k > 0; --k) AddEntity(d);
    d.BuildBlockTree();
    std::vector<jwwtest::TImageEntry> images;
    // The image table is given only from version 700.
    if (Version >= 700) images = {{"logo.bmp", "BMlogo", -1}, {"other.png", "PNG", -1}};
    return jwwtest::TJwwBuilder::Drawing(d, Version, images);
  }

 private:
  std::mt19937 Rng;
  std::vector<double> Edges;

  // Both bounds are inclusive.
  int Int(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); }
  template <class T>
  T Pick(std::initializer_list<T> L) {
    return L.begin()[Int(0, static_cast<int>(L.size()) - 1)];
  }
  // A coordinate: often on a frame edge or a hair beside it, sometimes far
  // off, rarely not a number.
  double Coord() {
    // Cases 0, 1 and 2 each take a tenth: the edge itself, a tiny offset, or the next
    // representable value; case 3 lies far off; cases 5 to 9 take half, within 400 of the edge.
    const double e = Edges[static_cast<size_t>(Int(0, static_cast<int>(Edges.size()) - 1))];
    switch (Int(0, 9)) {
      case 0: return e;
      case 1: return e + Pick({1e-13, -1e-13, 5e-12, -5e-12, 1e-9, -1e-9});
      case 2: return std::nextafter(e, Int(0, 1) ? 1e9 : -1e9);
      case 3: return Pick({-1e6, 1e6, 1e300});
      // NaN comes one time in 31 within this tenth, so about once per 310 coordinates.
      case 4: return Int(0, 30) == 0 ? std::numeric_limits<double>::quiet_NaN() : e + 1;
      default: return e + std::uniform_real_distribution<double>(-400, 400)(Rng);
    }
  }
  TEntJwwBase Base() {
    return jwwtest::MakeBase(static_cast<uint8_t>(Int(1, 9)), static_cast<uint16_t>(Int(1, 9)), 0,
                             static_cast<uint16_t>(Int(0, 15)), static_cast<uint16_t>(Int(0, 2)));
  }

  void AddEntity(TJwwData& D) {
    // Nine cases; lines and solids take two each, so each of them is chosen 2 times in 9.
    switch (Int(0, 8)) {
      case 0:
      case 1: {
        TEntJwwLine l = jwwtest::MakeLine(Coord(), Coord(), Coord(), Coord());
        static_cast<TEntJwwBase&>(l) = Base();
        // One line in eleven gets colour 9 and style 19, with width 200 only from version 351.
        if (Int(0, 10) == 0) l.PenColor = 9, l.PenStyle = 19, l.PenWidth = D.Header.Version >= 351 ? 200 : 0;
        jwwtest::Add(D, l);
        break;
      }
      case 2: {
        TEntJwwArc a{};
        static_cast<TEntJwwBase&>(a) = Base();
        a.CenterX = Coord(), a.CenterY = Coord();
        a.Radius = Pick({1.0, 50.0, 300.0, 2000.0});
        a.StartAngle = Pick({0.0, 1.0, -2.0, 4.0});
        a.ArcAngle = Pick({1.0, 3.0, 6.2831853});
        a.TiltAngle = Pick({0.0, 0.5});
        a.Flatness = Pick({1.0, 0.3});
        a.FullCircle = Int(0, 1);
        jwwtest::Add(D, a);
        break;
      }
      case 3: {
        TEntJwwPoint p{};
        static_cast<TEntJwwBase&>(p) = Base();
        p.PenStyle = Pick<uint8_t>({1, 100});
        p.X = Coord(), p.Y = Coord(), p.Scale = 1;
        jwwtest::Add(D, p);
        break;
      }
      case 4: {
        TEntJwwText t = jwwtest::MakeText(Coord(), Coord(), Pick<std::string>({"abc", "^@BM%temp%logo.bmp,1,1",
                                                                                "^@BM%temp%OTHER,2", "【名】x"}));
        static_cast<TEntJwwBase&>(t) = Base();
        // The end is either a random coordinate or 10 to the right; EndY copies StartY either way.
        t.EndX = Int(0, 1) ? Coord() : t.StartX + 10;
        t.EndY = t.StartY;
        // Colour 9 with kind 0, the pair FrameNames_test accepts for names, comes one time in six.
        if (Int(0, 5) == 0) t.PenColor = 9, t.TextKind = 0;
        jwwtest::Add(D, t);
        break;
      }
      case 5: {
        TEntJwwDimension m{};
        static_cast<TEntJwwBase&>(m) = Base();
        m.DimLine = jwwtest::MakeLine(Coord(), Coord(), Coord(), Coord());
        static_cast<TEntJwwBase&>(m.DimLine) = Base();
        m.DimText = jwwtest::MakeText(Coord(), Coord(), "12");
        static_cast<TEntJwwBase&>(m.DimText) = Base();
        // The SXF mode is drawn only from version 420.
        m.SxfMode = static_cast<int16_t>(D.Header.Version >= 420 ? Int(0, 1) : 0);
        m.SxfLine1 = jwwtest::MakeLine(Coord(), Coord(), Coord(), Coord());
        m.SxfLine2 = jwwtest::MakeLine(Coord(), Coord(), Coord(), Coord());
        for (TEntJwwPoint* p : {&m.SxfPoint1, &m.SxfPoint2, &m.SxfPoint3, &m.SxfPoint4}) {
          static_cast<TEntJwwBase&>(*p) = jwwtest::MakeBase(1, 1);
          p->X = Coord(), p->Y = Coord();
        }
        // Below 420 both lines and all four points are reset to blanks carrying the dimension's
        // own base fields, the points at style zero.
        if (D.Header.Version < 420) {
          for (TEntJwwLine* l : {&m.SxfLine1, &m.SxfLine2}) {
            *l = TEntJwwLine{};
            static_cast<TEntJwwBase&>(*l) = m;
          }
          for (TEntJwwPoint* p : {&m.SxfPoint1, &m.SxfPoint2, &m.SxfPoint3, &m.SxfPoint4}) {
            *p = TEntJwwPoint{};
            static_cast<TEntJwwBase&>(*p) = m;
            p->PenStyle = 0;
          }
        }
        jwwtest::Add(D, m);
        break;
      }
      case 6:
      case 7: {
        TEntJwwSolid s{};
        static_cast<TEntJwwBase&>(s) = Base();
        // 101 is listed twice, so it is picked twice as often as each other style.
        s.PenStyle = Pick<uint8_t>({1, 100, 101, 101, 102, 111, 120});
        s.PenColor = Pick<uint16_t>({1, 10});
        s.Color = 0x123456;
        // Round solids get a random position in X1, Y1 and values from fixed lists elsewhere; the
        // rest get four corners.
        if (IsRoundSolid(s)) {
          s.X1 = Coord(), s.Y1 = Coord();
          s.X2 = Pick({5.0, 100.0, 600.0}), s.Y2 = Pick({1.0, 0.5});
          s.X3 = Pick({0.0, 0.3}), s.Y3 = Pick({0.0, 1.0, -1.0});
          s.X4 = Pick({1.0, 3.0, 6.28}), s.Y4 = Pick({0.0, 5.0, 100.0, 3.0, 2.7});
        } else {
          s.X1 = Coord(), s.Y1 = Coord(), s.X2 = Coord(), s.Y2 = Coord();
          // The third corner always shares the second's Y and one time in four its X as well.
          s.X3 = Int(0, 3) ? Coord() : s.X2, s.Y3 = s.Y2;
          s.X4 = Int(0, 2) ? Coord() : s.X3, s.Y4 = Int(0, 2) ? Coord() : s.Y3;
        }
        jwwtest::Add(D, s);
        break;
      }
      default: {
        TEntJwwBlockInsert b = jwwtest::MakeInsert(1, Coord(), Coord());
        static_cast<TEntJwwBase&>(b) = Base();
        b.ScaleX = b.ScaleY = 1;
        jwwtest::Add(D, b);
        break;
      }
    }
  }
};

TEST_F(FramePass, RandomDrawings) {
  const int32_t versions[] = {230, 300, 351, 420, 600, 700};
  // The version follows seed % 6, the auxiliary frame comes on even seeds and margin 300 on
  // multiples of three: seed 6 gives version 230, the auxiliary frame and margin 300.
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    const int32_t version = versions[seed % 6];
    TRandomDrawing r(seed);
    const std::string source = r.Build(version);
    ExpectSameOutputs(source, seed % 2 == 0, seed % 3 == 0 ? 300 : 5,
                      "seed " + std::to_string(seed) + ", version " + std::to_string(version));
    // The loop stops at the first fatal failure so only one seed is reported.
    if (HasFatalFailure()) return;
  }
}

// Frames that no drawing's lines give, straight into the pass: bounds in
// either order, not numbers, infinite, huge, tiny and far apart, coinciding.
TEST_F(FramePass, FramesOfAnyBounds) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  auto frame = [](double X0, double Y0, double X1, double Y1) {
    TZumenWakuField f;
    f.XMin = X0, f.YMin = Y0, f.XMax = X1, f.YMax = Y1;
    // Each given frame asks for one name, so each yields one output.
    f.NameCount = 1;
    return f;
  };
  const std::vector<std::vector<TZumenWakuField>> sets = {
      {frame(420, 297, 0, 0), frame(0, 0, 420, 297)},
      {frame(kNaN, 0, 420, 297), frame(0, 0, 420, 297)},
      {frame(-kInf, -kInf, kInf, kInf)},
      {frame(-1e308, -1e308, 1e308, 1e308), frame(0, 0, 1, 1)},
      {frame(0, 0, 1e-3, 1e-3), frame(1e6, 1e6, 1e6 + 1, 1e6 + 1), frame(100, 50, 100, 50)},
      {frame(0, 0, 420, 297), frame(0, 0, 420, 297), frame(0, 0, 420, 297)},
  };
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TRandomDrawing r(seed);
    // Odd seeds build version 600, even seeds 700.
    const std::string source = r.Build(seed % 2 ? 600 : 700);
    for (size_t k = 0; k < sets.size(); ++k) {
      // The auxiliary frame is used on multiples of three, and each drawing is checked against all
      // six frame sets.
      ExpectSameOutputs(source, seed % 3 == 0, 5, "seed " + std::to_string(seed) + ", frames " + std::to_string(k),
                        &sets[k]);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace separator
