/*
 * Tests the header reader and writer for each layout version: the expected byte length is rebuilt
 * from per-version block sizes, builder-made bytes must read back into the same tables and be
 * written back unchanged, and older targets keep defaults for fields they lack. Further cases pin
 * down how values are decoded, clamped or cleaned on read and write, how string lengths are
 * prefixed, and that a short header throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "support/JwwBuilder.h"

namespace jww {
namespace {

using jwwtest::TJwwBuilder;

// A string costs one length byte under 255 bytes and three from 255 up: 300 bytes take 3 + 300, as
// the memo test's 0xFF 0x2C 0x01 prefix shows.
size_t CStringSize(const std::string& S) { return (S.size() < 255 ? 1 : 3) + S.size(); }

// The header's length from the block table, for the names D holds.
size_t ExpectedHeaderSize(const TJwwData& D, int32_t V) {
  // The sum opens with the 8-byte signature, the 4-byte version and the memo; the unnamed terms
  // are fixed block lengths in layout order, and each layer and group name adds its own prefixed
  // length.
  size_t n = 8 + 4 + CStringSize(D.Header.Memo) + 4 + 4 + 16 * 148 + 56 + 28 + 72;
  for (const auto& l : D.Layers) n += CStringSize(l.Name);
  for (const auto& g : D.LayerGroups) n += CStringSize(g.Name);
  n += V >= 300 ? 44 : 28;
  n += 52;
  n += V >= 300 ? 280 : 96;
  n += 168 + 160 + 128 + 164;
  // Example: version 224 is at least 223 but below 225, so this term adds 104.
  n += V >= 230 ? 144 : V >= 225 ? 136 : V >= 223 ? 104 : 44;
  if (V >= 420) {
    n += 257 * 8 + 33 * 16;
    for (const auto& c : D.ColorsEx) n += CStringSize(c.Name) + 16;
    for (const auto& t : D.LineTypesEx) n += CStringSize(t.Name) + 84;
  }
  return n + 280 + 100;
}

void ReadHeaderBytes(TJwwData& D, const std::string& Bytes) {
  TBinaryReader r(Bytes);
  D.ReadHeader(r);
}

std::string WriteHeaderBytes(const TJwwData& D, int32_t V) {
  std::string out;
  TBinaryWriter w(out);
  D.WriteHeader(w, V);
  w.Flush();
  return out;
}

// Compares the header record and every table the header carries, so a round trip checks values and
// not just the length.
void ExpectSameHeader(const TJwwData& A, const TJwwData& B) {
  EXPECT_TRUE(A.Header == B.Header);
  EXPECT_TRUE(A.LayerGroups == B.LayerGroups);
  EXPECT_TRUE(A.Layers == B.Layers);
  EXPECT_TRUE(A.PenSettings == B.PenSettings);
  EXPECT_TRUE(A.LineTypes == B.LineTypes);
  EXPECT_TRUE(A.RandomLines == B.RandomLines);
  EXPECT_TRUE(A.DoubleLineTypes == B.DoubleLineTypes);
  EXPECT_TRUE(A.ColorsEx == B.ColorsEx);
  EXPECT_TRUE(A.LineTypesEx == B.LineTypesEx);
  EXPECT_TRUE(A.TextSizes == B.TextSizes);
}

// Every layout threshold: the reader puts each value of a fixture built from
// the layout where it belongs, and the writer gives the fixture's bytes back.
TEST(Header, RoundTripAtEveryLayoutThreshold) {
  // Each size threshold used in ExpectedHeaderSize (223, 225, 230, 300, 420) appears with the
  // version just below it, so a term switched on one version early or late changes the length.
  for (int32_t v : {220, 222, 223, 224, 225, 229, 230, 231, 250, 299, 300, 350, 351, 419, 420, 599, 600, 700}) {
    SCOPED_TRACE(v);
    TJwwData d;
    jwwtest::FillDistinctHeader(d, v);
    const std::string bytes = TJwwBuilder(v).Header(d).Bytes();
    ASSERT_EQ(bytes.size(), ExpectedHeaderSize(d, v));

    TJwwData back;
    TBinaryReader r(bytes);
    back.ReadHeader(r);
    // The reader must consume exactly the header bytes, neither stopping short nor reading on.
    EXPECT_EQ(r.Position(), bytes.size());
    ExpectSameHeader(back, d);

    EXPECT_TRUE(WriteHeaderBytes(d, v) == bytes);
    // Written for its own version again after reading: unchanged.
    EXPECT_TRUE(WriteHeaderBytes(back, v) == bytes);
  }
}

TEST(Header, OlderFormsKeepDefaultsForWhatTheyLack) {
  TJwwData d;
  jwwtest::FillDistinctHeader(d, 600);
  // Written as 230 (and as 299: the same form), read back: zoom slots 5..8,
  // the zoom groups, the sky map pair and the extended tables are defaults.
  for (int32_t v : {230, 299}) {
    TJwwData back;
    ReadHeaderBytes(back, WriteHeaderBytes(d, v));
    // Slot index 3 is in the 230 form and so keeps the source value, unlike indices 4 to 7.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(back.Header.ZoomGroups[s], -1);
    for (int s = 4; s < 8; ++s) EXPECT_EQ(back.Header.ZoomScales[s], 1.0);
    EXPECT_EQ(back.Header.ZoomScales[3], d.Header.ZoomScales[3]);
    EXPECT_EQ(back.Header.SkyMapLevel, 0.0);
    EXPECT_EQ(back.Header.ZoomExtra1, TEntJwwZoomExtra{});
    EXPECT_TRUE(back.ColorsEx[20] == TEntJwwColorExNo{});
    EXPECT_EQ(back.Header.Version, v);
  }
  TJwwData back;
  // 222 is below the 223 threshold, so the draw time and the 223 extra block are not written and
  // read back as defaults.
  ReadHeaderBytes(back, WriteHeaderBytes(d, 222));
  EXPECT_EQ(back.Header.DrawTime, 0);
  EXPECT_EQ(back.Header.Extra223, TEntJwwExtra223{});
  EXPECT_EQ(d.Header.Version, 600);  // the writer writes the target, leaves the field
}

TEST(Header, MaxDrawWidthIsDecodedAndClampedForOldTargets) {
  const struct {
    int32_t raw;
    bool flag;
    int32_t width;
    int32_t at600, at420;
  } cases[] = {
      {-450, true, -50, -450, -101}, {-500, true, -100, -500, -101}, {-401, true, -1, -401, -101},
      {-250, true, 50, -250, -101},  {-201, true, 1, -201, -101},    {-300, true, 100, -300, -101},
      {-150, true, -100, -150, -101}, {-101, true, -100, -101, -101}, {-100, false, -100, -100, -100},
      {5, false, 5, 5, 5}, {INT32_MIN, true, -100, INT32_MIN, -101},
  };
  // The cases expect raw values from -101 down to be flagged: -450 decodes to -50 and -250 to 50,
  // while -150, -101 and INT32_MIN decode to -100. Written for 600 the raw value comes back
  // unchanged; written for 420 every flagged value becomes -101.
  for (const auto& c : cases) {
    TJwwData d;
    jwwtest::FillDistinctHeader(d, 600);
    d.Header.MaxDrawWidthRaw = c.raw;
    TJwwData back;
    ReadHeaderBytes(back, TJwwBuilder(600).Header(d).Bytes());
    EXPECT_EQ(back.Header.MaxDrawWidthFlag, c.flag) << c.raw;
    EXPECT_EQ(back.Header.MaxDrawWidth, c.width) << c.raw;
    TJwwData w600, w420;
    ReadHeaderBytes(w600, WriteHeaderBytes(back, 600));
    ReadHeaderBytes(w420, WriteHeaderBytes(back, 420));
    EXPECT_EQ(w600.Header.MaxDrawWidthRaw, c.at600) << c.raw;
    EXPECT_EQ(w420.Header.MaxDrawWidthRaw, c.at420) << c.raw;
  }
}

TEST(Header, PackedSettingValueSplitsAndCarriesItsTensFrom600) {
  const struct {
    int32_t stored, tens, units, at600, at420;
  } cases[] = {{37, 3, 7, 37, 7}, {5, 0, 5, 15, 5}, {-15, -1, -5, 5, -5}, {10, 1, 0, 10, 0}};
  // The cases expect the stored value split by truncation, so -15 gives tens -1 and units -5.
  // Written for 420 only the units come back; written for 600 the value read can differ from the
  // one stored, as 5 returns as 15 and -15 as 5.
  for (const auto& c : cases) {
    TJwwData d;
    jwwtest::FillDistinctHeader(d, 420);
    d.Header.PackedSettingTens = 0;
    d.Header.PackedSettingUnits = c.stored;  // the builder stores tens * 10 + units
    TJwwData back;
    ReadHeaderBytes(back, TJwwBuilder(600).Header(d).Bytes());
    EXPECT_EQ(back.Header.PackedSettingTens, c.tens) << c.stored;
    EXPECT_EQ(back.Header.PackedSettingUnits, c.units) << c.stored;
    TJwwData w600, w420;
    ReadHeaderBytes(w600, WriteHeaderBytes(back, 600));
    ReadHeaderBytes(w420, WriteHeaderBytes(back, 420));
    EXPECT_EQ(w600.Header.PackedSettingTens * 10 + w600.Header.PackedSettingUnits, c.at600) << c.stored;
    EXPECT_EQ(w420.Header.PackedSettingTens * 10 + w420.Header.PackedSettingUnits, c.at420) << c.stored;
  }
}

TEST(Header, WriterClampsPensAndLeavesTheDrawingAlone) {
  TJwwData d;
  jwwtest::FillDistinctHeader(d, 600);
  auto& p = d.PenSettings;
  p[1].ScreenWidth = 0;
  p[2].ScreenWidth = 17;
  p[3].ScreenColor = -1;
  p[4].ScreenColor = 0x1000000;
  p[5].ScreenColor = 0xFFFFFF;
  p[0].PrinterColor = 0x123456;
  p[6].PrinterColor = -5;
  p[1].PrinterWidth = 0;
  p[2].PrinterWidth = 501;
  p[3].PrinterWidth = 500;
  p[1].PointRadius = 0;
  p[2].PointRadius = 12.5;
  p[3].PointRadius = std::numeric_limits<double>::quiet_NaN();
  p[4].PointRadius = 0.1;
  const std::vector<TEntJwwPenSetting> before = d.PenSettings;

  TJwwData back;
  ReadHeaderBytes(back, WriteHeaderBytes(d, 600));
  const auto& q = back.PenSettings;
  // The cases expect screen widths held to 1..16, printer widths to 1..500 and point radii to
  // 0.1..10 with NaN passed through; screen colours outside 0..0xFFFFFF become 0, printer colour
  // -5 becomes 0 and pen 0's printer colour comes back as 0xFFFFFF.
  EXPECT_EQ(q[1].ScreenWidth, 1);
  EXPECT_EQ(q[2].ScreenWidth, 16);
  EXPECT_EQ(q[3].ScreenColor, 0);
  EXPECT_EQ(q[4].ScreenColor, 0);
  EXPECT_EQ(q[5].ScreenColor, 0xFFFFFF);
  EXPECT_EQ(q[0].PrinterColor, 0xFFFFFF);
  EXPECT_EQ(q[6].PrinterColor, 0);
  EXPECT_EQ(q[1].PrinterWidth, 1);
  EXPECT_EQ(q[2].PrinterWidth, 500);
  EXPECT_EQ(q[3].PrinterWidth, 500);
  EXPECT_EQ(q[1].PointRadius, 0.1);
  EXPECT_EQ(q[2].PointRadius, 10.0);
  EXPECT_TRUE(std::isnan(q[3].PointRadius));
  EXPECT_EQ(q[4].PointRadius, 0.1);
  // The clamps touch the bytes written only.
  EXPECT_EQ(d.PenSettings[1].ScreenWidth, 0);
  EXPECT_EQ(d.PenSettings[0].PrinterColor, 0x123456);
  EXPECT_EQ(d.PenSettings.size(), before.size());
}

TEST(Header, ExtendedTablesFillBlankNamesAndReplaceUnknownPatterns) {
  TJwwData d;
  jwwtest::FillDistinctHeader(d, 600);
  auto& c = d.ColorsEx;
  c[20].Name = "";
  c[20].ScreenColor = 0x112233;
  c[20].PrinterColor = 0x445566;
  c[5].Name = " \x81\x40";  // blanks only
  c[5].PrinterColor = 0x778899;
  c[7].Name = "^m";  // cleans to a blank
  auto& t = d.LineTypesEx;
  t[20].PatternType = 3;
  t[20].Name = "mine";
  t[5].PatternType = 3;
  t[5].Pattern = 0;
  t[5].Name = "";
  t[18].PatternType = 4;
  t[18].Pattern = 0;

  TJwwData back;
  ReadHeaderBytes(back, WriteHeaderBytes(d, 600));
  const auto& bc = back.ColorsEx;
  // A blank or empty colour name is replaced by Color_ and its index; for entry 20 the printer
  // colour also comes back equal to the screen colour, while entry 5 keeps its own.
  EXPECT_EQ(bc[20].Name, "Color_20");
  EXPECT_EQ(bc[20].PrinterColor, 0x112233);
  EXPECT_EQ(bc[20].ScreenColor, 0x112233);
  EXPECT_EQ(bc[5].Name, "Color_5");
  EXPECT_EQ(bc[5].PrinterColor, 0x778899);
  EXPECT_EQ(bc[7].Name, "Color_7");
  const auto& bt = back.LineTypesEx;
  // Line type 20, with pattern type 3 and its own name, comes back with the pattern, pitches,
  // name, pattern type and parameters checked here in place of its own; entries 5 and 18, with a
  // zero pattern, only get pattern -1, entry 5 having its blank name replaced and entry 18 keeping
  // its name.
  EXPECT_EQ(static_cast<uint32_t>(bt[20].Pattern), 0xC3C3C3C3u);
  EXPECT_EQ(bt[20].UnitDots, 8);
  EXPECT_EQ(bt[20].Pitch, 1);
  EXPECT_EQ(bt[20].PrinterPitch, 8);
  EXPECT_EQ(bt[20].Name, "LType_20");
  EXPECT_EQ(bt[20].PatternType, 2);
  EXPECT_TRUE((bt[20].Params == std::array<double, 10>{1.0, 1.0}));
  EXPECT_EQ(bt[5].Pattern, -1);
  EXPECT_EQ(bt[5].PatternType, 3);
  EXPECT_EQ(bt[5].Name, "LType_5");
  EXPECT_EQ(bt[5].UnitDots, d.LineTypesEx[5].UnitDots);
  EXPECT_EQ(bt[18].Pattern, -1);
  EXPECT_EQ(bt[18].Name, d.LineTypesEx[18].Name);
}

TEST(Header, NamesAreCleanedOnBothSides) {
  TJwwData d;
  jwwtest::FillDistinctHeader(d, 351);
  d.Layers[0].Name = "^m";
  d.Layers[1].Name = "";
  d.Layers[2].Name = "a^mb\tc";
  d.LayerGroups[3].Name = "\r\n";
  const std::string bytes = WriteHeaderBytes(d, 351);
  TJwwData back;
  ReadHeaderBytes(back, bytes);
  // A name that cleans to nothing is stored as one space, but a name that was empty stays empty;
  // ^m, tabs, CR and LF are dropped from inside a name.
  EXPECT_EQ(back.Layers[0].Name, " ");
  EXPECT_EQ(back.Layers[1].Name, "");
  EXPECT_EQ(back.Layers[2].Name, "abc");
  EXPECT_EQ(back.LayerGroups[3].Name, " ");

  // Control bytes and a lone final lead byte in a file are not stored.
  d.Layers[0].Name = "x\x01y\x83";
  d.LayerGroups[0].Name = std::string(300, 'g') + "\x1F";
  ReadHeaderBytes(back, TJwwBuilder(351).Header(d).Bytes());
  EXPECT_EQ(back.Layers[0].Name, "xy");
  EXPECT_EQ(back.LayerGroups[0].Name, std::string(300, 'g'));  // header names are not cut
}

TEST(Header, MemoKeepsItsLineEndsAndUsesTheLongLengthForm) {
  TJwwData d;
  jwwtest::FillDistinctHeader(d, 600);
  std::string memo300(300, 'm');
  memo300[10] = '\r';
  memo300[11] = '\n';
  d.Header.Memo = memo300;
  std::string bytes = WriteHeaderBytes(d, 600);
  // The memo's prefix sits at offset 12, right after signature and version: 0xFF, then the length
  // 300 as two little-endian bytes.
  EXPECT_EQ(bytes.substr(12, 3), std::string("\xFF\x2C\x01", 3));
  EXPECT_EQ(bytes.substr(15, 300), memo300);
  TJwwData back;
  ReadHeaderBytes(back, bytes);
  EXPECT_EQ(back.Header.Memo, memo300);

  d.Header.Memo = std::string(255, 'x');
  bytes = WriteHeaderBytes(d, 600);
  // 255 is the first length to need the long form, its two length bytes then being 0xFF 0x00.
  EXPECT_EQ(bytes.substr(12, 3), std::string("\xFF\xFF\x00", 3));
  d.Header.Memo = std::string(254, 'x');
  EXPECT_EQ(static_cast<uint8_t>(WriteHeaderBytes(d, 600)[12]), 254);
}

TEST(Header, ArchiveStringsUpTo65533BytesOnly) {
  for (size_t n : {0u, 1u, 254u, 255u, 256u, 65533u}) {
    std::string out;
    TBinaryWriter w(out);
    const std::string s(n, 'q');
    TJwwData::WriteCString(w, s);
    w.Flush();
    TBinaryReader r(out);
    EXPECT_EQ(TJwwData::ReadCString(r), s) << n;
    EXPECT_EQ(r.Position(), out.size()) << n;
  }
  for (size_t n : {65534u, 65535u, 70000u}) {
    std::string out;
    TBinaryWriter w(out);
    EXPECT_THROW(TJwwData::WriteCString(w, std::string(n, 'q')), EJwwWriteError) << n;
  }
  // A stored length of 0xFFFF reads 65535 bytes; control bytes stay in the
  // plain reader and go in the cleaning one.
  const std::string s = TJwwBuilder(600).CString(std::string(65535, 'z')).CString("a\x01" "b").Bytes();
  TBinaryReader r(s);
  EXPECT_EQ(TJwwData::ReadCString(r).size(), 65535u);
  EXPECT_EQ(TJwwData::ReadCleanString(r), "ab");
}

TEST(Header, ReaderStopsAfterAnOldVersionAndFailsOnAShortHeader) {
  TJwwData d;
  const std::string old = TJwwBuilder(219).Raw("JwwData.").I32(219).Raw("rest").Bytes();
  TBinaryReader r(old);
  d.ReadHeader(r);
  EXPECT_EQ(d.Header.Version, 219);
  // Version 219 is read from the 12 bytes of signature and version and then the reader stops,
  // leaving the four bytes after it unread.
  EXPECT_EQ(r.Position(), 12u);
  EXPECT_EQ(d.Layers.size(), 256u);  // the tables have their lengths already
  EXPECT_EQ(d.LineTypesEx.size(), 33u);

  TJwwData full;
  jwwtest::FillDistinctHeader(full, 600);
  const std::string bytes = TJwwBuilder(600).Header(full).Bytes();
  // Cuts inside the signature, inside the version, in the body and one byte before the end each
  // throw EJwwReadError.
  for (size_t cut : {size_t{3}, size_t{11}, size_t{500}, bytes.size() - 1}) {
    TJwwData part;
    TBinaryReader rc(std::string_view(bytes).substr(0, cut));
    EXPECT_THROW(part.ReadHeader(rc), EJwwReadError) << cut;
  }
}

TEST(Header, NeverLoadedDrawingWritesZeroTables) {
  TJwwData d;  // no tables
  // A drawing with no tables writes the same bytes as one whose tables were only sized, and
  // writing does not size its own tables.
  const std::string bytes = WriteHeaderBytes(d, 600);
  TJwwData sized;
  sized.SizeHeaderTables();
  EXPECT_TRUE(bytes == WriteHeaderBytes(sized, 600));
  EXPECT_TRUE(d.Layers.empty());
}

}  // namespace
}  // namespace jww
