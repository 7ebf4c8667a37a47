// Reading "JWC_TEMP.TXT": each line is split into tokens and acted on by the
// first row of JwcKeywords that takes it.
#include <array>
#include <cmath>
#include <initializer_list>

#include "frametool/ExchangeFile.h"
#include "frametool/ExchangeFileInternal.h"
#include "jww/TextNumbers.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace frametool {

TJwcTokens TokenizeJwcLine(std::string_view Line) {
  TJwcTokens t;
  int cur = 0;
  bool splitting = true;
  bool full = false;  // a 33rd token began: the rest of the line is dropped
  auto append = [&](char c) {
    if (!full) t.Token[cur].push_back(c);
  };
  size_t i = 0;
  while (i < Line.size()) {
    const unsigned char b = static_cast<unsigned char>(Line[i]);
    if (jww::IsMbcsLeadByte(b)) {
      if (i + 1 == Line.size()) break;  // a lone final lead byte is dropped
      append(Line[i]);
      append(Line[i + 1]);
      i += 2;
      continue;
    }
    if (splitting && b == '"') {
      splitting = false;
    } else if (splitting && b == '=') {
      append('=');
      splitting = false;
    } else if (splitting && (b == ' ' || b == '\t')) {
      if (!full && !t.Token[cur].empty()) {
        if (cur + 1 < TJwcTokens::Capacity) {
          ++cur;
        } else {
          full = true;
        }
      }
    } else if (b >= 0x20 && b <= 0xFD) {
      append(static_cast<char>(b));
    }
    ++i;
  }
  t.Count = cur + 1;
  return t;
}

namespace {

using Tokens = TJwcTokens;

double Num(const Tokens& t, int k) { return jww::StrToFloatZero(t.Token[k]); }
int32_t Int(const Tokens& t, int k) { return jww::StrToIntZero(t.Token[k]); }

/// S from its byte Pos (counted from 1) on; empty when S is shorter.
std::string_view From(std::string_view S, size_t Pos) {
  return S.size() >= Pos ? S.substr(Pos - 1) : std::string_view();
}

/// The hexadecimal digit at byte 3: 0 to 15, or 0 for any other byte or none.
int32_t HexDigitAt3(std::string_view S) {
  if (S.size() < 3) return 0;
  return jww::StrToIntZero(std::string("$") + S[2]);
}

std::string CutToField(std::string_view S) { return std::string(S.substr(0, TextFieldBytes)); }

/// The first value of an attribute also becomes its first-met value.
void TakeFirst(bool& Flag, int32_t& FirstField, int32_t Value) {
  if (Flag) {
    FirstField = Value;
    Flag = false;
  }
}

/// -1 when group or layer lies outside the table (the writer may have set any).
int LayerIndex(int32_t Group, int32_t Layer) {
  if (Group < 0 || Group > 15 || Layer < 0 || Layer > 15) return -1;
  return Group * 16 + Layer;
}

struct TPoint {
  double X, Y;
};

bool Coincide(TPoint A, TPoint B) {
  return std::fabs(A.X - B.X) <= 1e-10 && std::fabs(A.Y - B.Y) <= 1e-10;
}

TPoint PointAt(const Tokens& t, int n) { return {Num(t, 2 * n - 1), Num(t, 2 * n)}; }

// ---------------------------------------------------------------- the reader

/// The lines of one reading: the data they go into, and where their line
/// records go (none: the line table). The handlers of the keyword rows work
/// on it.
struct TLineReader {
  TLineReader(TJwcData& Data, const TJwcLineConsumer& Lines) : D(Data), Lines(Lines ? &Lines : nullptr) {}
  void ParseJwcLine(std::string_view Line);

  template <class T>
  T& AppendEntity(int32_t Kind, TJwcTable<T>& Table, int32_t& Count);
  void FillText(TJwwEntText& Text, const Tokens& t, int32_t SubType);
  TJwwEntSolid& AppendSolid(int32_t Kind);
  void AddCornerSolid(std::initializer_list<TPoint> Points);

  TJwcData& D;
  const TJwcLineConsumer* Lines;
};

// Every handler of a keyword row takes the reader, the line's tokens and the
// place of the row's keyword that matched (the text subtype, the bit of "z1"
// to "z5", the second of two solid kinds).

// ---------------------------------------------------------------- settings

void FileLine(TLineReader& r, const Tokens& t, int) { r.D.JwcFileName = From(t.Token[0], 6); }
void HkLine(TLineReader& r, const Tokens& t, int) { r.D.HkValue = Num(t, 1); }
void HsLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 16; ++k) r.D.HsValues[k - 1] = Num(t, k);
}
void HzsLine(TLineReader& r, const Tokens& t, int) {
  r.D.TileArea.Width = Num(t, 1);
  r.D.TileArea.Height = Num(t, 2);
}
void HcwLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 10; ++k) r.D.TextKinds[k - 1].Width = Num(t, k);
}
void HchLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 10; ++k) r.D.TextKinds[k - 1].Height = Num(t, k);
}
void HcdLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 10; ++k) r.D.TextKinds[k - 1].Gap = Num(t, k);
}
void HccLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 10; ++k) r.D.TextKinds[k - 1].Color = Int(t, k);
}
void BzLine(TLineReader& r, const Tokens&, int) { r.D.BzFlag = true; }
void HnLine(TLineReader& r, const Tokens& t, int) {
  for (int k = 1; k <= 4; ++k) r.D.HnValues[k - 1] = Num(t, k);
}

// ---------------------------------------------------------------- layers and attributes

void LgnLine(TLineReader& r, const Tokens& t, int) {
  if (r.D.CurAttrs.LayerGroup >= 0 && r.D.CurAttrs.LayerGroup <= 15)
    r.D.LayerGroupNames[r.D.CurAttrs.LayerGroup] = From(t.Token[0], 4);
}
void LynLine(TLineReader& r, const Tokens& t, int) {
  const int i = LayerIndex(r.D.CurAttrs.LayerGroup, r.D.CurAttrs.Layer);
  if (i >= 0) r.D.LayerNames[i] = From(t.Token[0], 4);
}
void LgLine(TLineReader& r, const Tokens& t, int) {
  const int32_t g = HexDigitAt3(t.Token[0]);
  TakeFirst(r.D.FirstFlags[FirstLayerGroup], r.D.FirstAttrs.LayerGroup, g);
  r.D.CurAttrs.LayerGroup = g;
  if (t.Count >= 2) r.D.LayerGroupStates[g] = Int(t, 1);
}
void LyLine(TLineReader& r, const Tokens& t, int) {
  const int32_t l = HexDigitAt3(t.Token[0]);
  TakeFirst(r.D.FirstFlags[FirstLayer], r.D.FirstAttrs.Layer, l);
  r.D.CurAttrs.Layer = l;
  const int i = LayerIndex(r.D.CurAttrs.LayerGroup, l);
  if (t.Count >= 2 && i >= 0) r.D.LayerStates[i] = Int(t, 1);
}
void LcLine(TLineReader& r, const Tokens& t, int) {
  const int32_t c = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(r.D.FirstFlags[FirstPenColor], r.D.FirstAttrs.PenColor, c);
  r.D.CurAttrs.PenColor = c;
  if (c == 10 && t.Count >= 2) r.D.SxfColor = Int(t, 1);
}
void LtLine(TLineReader& r, const Tokens& t, int) {
  const int32_t s = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(r.D.FirstFlags[FirstPenStyle], r.D.FirstAttrs.PenStyle, s);
  r.D.CurAttrs.PenStyle = s;
}
void LwLine(TLineReader& r, const Tokens& t, int) {
  const int32_t w = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(r.D.FirstFlags[FirstPenWidth], r.D.FirstAttrs.PenWidth, w);
  r.D.CurAttrs.PenWidth = w;
}
void FontLine(TLineReader& r, const Tokens& t, int) {
  const std::string_view f = From(t.Token[0], 4);
  if (r.D.FirstAttrs.FontName.empty()) r.D.FirstAttrs.FontName = f;
  r.D.CurAttrs.FontName = f;
}
void CnLine(TLineReader& r, const Tokens& t, int) {
  const int32_t k = jww::StrToIntZero(From(t.Token[0], 3));
  const bool firstCn = r.D.FirstFlags[FirstTextKind];
  TakeFirst(r.D.FirstFlags[FirstTextKind], r.D.FirstAttrs.TextKind, k);
  r.D.CurAttrs.TextKind = k;
  if (k == 0 && t.Count >= 5) {
    r.D.CurAttrs.FreeWidth = Num(t, 1);
    r.D.CurAttrs.FreeHeight = Num(t, 2);
    r.D.CurAttrs.FreeGap = Num(t, 3);
    r.D.CurAttrs.FreeColor = Int(t, 4);
    if (firstCn) {
      r.D.FirstAttrs.FreeWidth = r.D.CurAttrs.FreeWidth;
      r.D.FirstAttrs.FreeHeight = r.D.CurAttrs.FreeHeight;
      r.D.FirstAttrs.FreeGap = r.D.CurAttrs.FreeGap;
      r.D.FirstAttrs.FreeColor = r.D.CurAttrs.FreeColor;
    }
  }
}
void CcLine(TLineReader& r, const Tokens& t, int) {
  // Only the byte right after "cc" counts.
  const int32_t code = t.Token[0].size() >= 3 ? jww::StrToIntZero(t.Token[0].substr(2, 1)) : 0;
  r.D.CurAttrs.BasePoint = code >= 0 && code <= 8 ? code : 0;
}
void ZLine(TLineReader& r, const Tokens&, int Which) { r.D.EntFlags |= 1 << Which; }
void PnLine(TLineReader& r, const Tokens& t, int) { r.D.PointColor = jww::StrToIntZero(From(t.Token[0], 3)); }
void PlLine(TLineReader& r, const Tokens&, int) {
  ++r.D.PolylineNo;
  r.D.InPolyline = true;
  r.D.DimPending = false;
}
void MsgLine(TLineReader& r, const Tokens&, int) {
  r.D.DimPending = true;
  r.D.InPolyline = false;
}
void HashLine(TLineReader& r, const Tokens&, int) {
  r.D.InPolyline = false;
  r.D.DimPending = false;
}

// ---------------------------------------------------------------- indicated points, groups

void HpLine(TLineReader& r, const Tokens& t, int) {
  const std::string_view tok = t.Token[0];
  std::string_view number = From(tok, 3);
  int32_t mark = MarkNone;
  const struct {
    std::string_view Marker;
    int32_t Mark;
  } markers[] = {{"-", MarkDash}, {"ln", MarkLn}, {"ci", MarkCi}, {"ch", MarkCh}};
  for (const auto& m : markers) {
    const size_t pos = tok.find(m.Marker);
    if (pos == std::string_view::npos) continue;
    number = pos >= 2 ? tok.substr(2, pos - 2) : std::string_view();
    mark = m.Mark;
  }
  const int32_t n = jww::StrToIntZero(number);
  if (n < 1 || n > 99) return;
  r.D.HpPoints[n] = THpPoint{1, Num(t, 1), Num(t, 2), mark};
}

void HhpLine(TLineReader& r, const Tokens& t, int) {
  const std::string_view tok = t.Token[0];
  size_t count = tok.size();
  for (std::string_view marker : {"ln", "ci", "ch"}) {
    const size_t pos = tok.find(marker);
    if (pos != std::string_view::npos && pos + 1 >= 5) count = pos + 1 - 4;
  }
  r.D.GroupNo = jww::StrToIntZero(tok.substr(3, count));
}

// ---------------------------------------------------------------- entities

/// The order entry first, so that its Index is the position the record takes.
template <class T>
T& TLineReader::AppendEntity(int32_t Kind, TJwcTable<T>& Table, int32_t& Count) {
  D.AddEntityOrder(Kind, Count);
  T& rec = GrowTable(Table, Count);
  D.StampEntityHeader(rec);
  return rec;
}

void CircleLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntCircle& c = r.AppendEntity(KindCircle, r.D.JwcCircles, r.D.JwcCircleCount);
  c.X = Num(t, 1);
  c.Y = Num(t, 2);
  c.R = Num(t, 3);
}

void ArcLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntArc& a = r.AppendEntity(KindArc, r.D.JwcArcs, r.D.JwcArcCount);
  for (int k = 1; k <= 7; ++k) a.Values[k - 1] = Num(t, k);
}

/// A text record from a text line, its head stamped and its colour that of its
/// text kind.
void TLineReader::FillText(TJwwEntText& Text, const Tokens& t, int32_t SubType) {
  D.StampEntityHeader(Text);
  Text.SubType = SubType;
  Text.BasePoint = D.CurAttrs.BasePoint;
  Text.TextKind = D.CurAttrs.TextKind;
  if (Text.TextKind >= 1 && Text.TextKind <= 10) {
    const TJwwTextKind& k = D.TextKinds[Text.TextKind - 1];
    Text.Width = k.Width;
    Text.Height = k.Height;
    Text.Gap = k.Gap;
    Text.PenColor = k.Color;
  } else {
    Text.Width = D.CurAttrs.FreeWidth;
    Text.Height = D.CurAttrs.FreeHeight;
    Text.Gap = D.CurAttrs.FreeGap;
    Text.PenColor = D.CurAttrs.FreeColor;
  }
  Text.X = Num(t, 1);
  Text.Y = Num(t, 2);
  Text.DX = Num(t, 3);
  Text.DY = Num(t, 4);
  Text.FontName = CutToField(D.CurAttrs.FontName);
  Text.Text = CutToField(t.Token[5]);
}

void TextLine(TLineReader& r, const Tokens& t, int SubType) {
  if (TextKeywords[SubType] == "cs" && r.D.DimPending) {
    TJwwEntDim& d = r.AppendEntity(KindDim, r.D.JwcDims, r.D.JwcDimCount);
    d.DimLine = r.D.PendingDimLine;
    d.DimLine.Polyline = 0;
    r.FillText(d.DimText, t, 2);
    return;
  }
  TJwwEntText& text = r.AppendEntity(KindText, r.D.JwcTexts, r.D.JwcTextCount);
  r.FillText(text, t, SubType);
}

void PointLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntPoint& p = r.AppendEntity(KindPoint, r.D.JwcPoints, r.D.JwcPointCount);
  p.PenColor = r.D.PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
}

void PointExLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntPointEx& p = r.AppendEntity(KindPointEx, r.D.JwcPointsEx, r.D.JwcPointExCount);
  p.PenColor = r.D.PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
  p.Values = {Num(t, 3), Num(t, 4)};
  p.IntValue = Int(t, 5);
}

void BlockLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntBlk& b = r.AppendEntity(KindBlock, r.D.JwcBlocks, r.D.JwcBlockCount);
  b.X = Num(t, 1);
  b.Y = Num(t, 2);
  b.Name = t.Token[3];
}

TJwwEntSolid& TLineReader::AppendSolid(int32_t Kind) {
  TJwwEntSolid* s = nullptr;
  switch (Kind) {
    case KindSolid2:
      s = &AppendEntity(Kind, D.JwcSolids2, D.JwcSolid2Count);
      break;
    case KindSolid3:
      s = &AppendEntity(Kind, D.JwcSolids3, D.JwcSolid3Count);
      break;
    case KindSolid4:
      s = &AppendEntity(Kind, D.JwcSolids4, D.JwcSolid4Count);
      break;
    case KindSolidSc:
      s = &AppendEntity(Kind, D.JwcSolidsSc, D.JwcSolidScCount);
      break;
    case KindSolidSe:
      s = &AppendEntity(Kind, D.JwcSolidsSe, D.JwcSolidSeCount);
      break;
    case KindSolidSo:
      s = &AppendEntity(Kind, D.JwcSolidsSo, D.JwcSolidSoCount);
      break;
    default:
      s = &AppendEntity(KindSolidSg, D.JwcSolidsSg, D.JwcSolidSgCount);
      break;
  }
  s->SxfColor = D.SxfColor;
  return *s;
}

/// A solid of kind 9, 10 or 11 through the points given.
void TLineReader::AddCornerSolid(std::initializer_list<TPoint> Points) {
  const int32_t kind = Points.size() == 2 ? KindSolid2 : Points.size() == 3 ? KindSolid3 : KindSolid4;
  TJwwEntSolid& s = AppendSolid(kind);
  size_t i = 0;
  for (const TPoint& p : Points) {
    s.Values[i++] = p.X;
    s.Values[i++] = p.Y;
  }
}

void Solid2Line(TLineReader& r, const Tokens& t, int) { r.AddCornerSolid({PointAt(t, 1), PointAt(t, 2)}); }

void Solid3Line(TLineReader& r, const Tokens& t, int) {
  const TPoint p1 = PointAt(t, 1), p2 = PointAt(t, 2), p3 = PointAt(t, 3);
  if (Coincide(p1, p2)) {
    r.AddCornerSolid({p1, p3});
  } else if (Coincide(p2, p3)) {
    r.AddCornerSolid({p1, p2});
  } else {
    r.AddCornerSolid({p1, p2, p3});
  }
}

void Solid4Line(TLineReader& r, const Tokens& t, int) {
  const TPoint p1 = PointAt(t, 1), p2 = PointAt(t, 2), p3 = PointAt(t, 3), p4 = PointAt(t, 4);
  if (Coincide(p1, p2) && Coincide(p1, p3)) {
    r.AddCornerSolid({p1, p4});
  } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
    r.AddCornerSolid({p1, p2});
  } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
    r.AddCornerSolid({p1, p3});
  } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
    r.AddCornerSolid({p1, p2, p3});
  } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
    r.AddCornerSolid({p1, p2, p4});
  } else if (Coincide(p2, p1)) {
    r.AddCornerSolid({p1, p3, p4});
  } else {
    r.AddCornerSolid({p1, p2, p3, p4});
  }
}

void SolidScSeLine(TLineReader& r, const Tokens& t, int Which) {
  TJwwEntSolid& s = r.AppendSolid(KindSolidSc + Which);
  for (int k = 1; k <= 7; ++k) s.Values[k - 1] = Num(t, k);
  s.IntValue = Int(t, 8);
}

void SolidSoSgLine(TLineReader& r, const Tokens& t, int Which) {
  TJwwEntSolid& s = r.AppendSolid(KindSolidSo + Which);
  for (int k = 1; k <= 8; ++k) s.Values[k - 1] = Num(t, k);
}

/// Four numbers: a line, or the line of the dimension that "msg" began.
void FourNumberLine(TLineReader& r, const Tokens& t, int) {
  TJwwEntLine line;
  r.D.StampEntityHeader(line);
  line.StartX = Num(t, 0);
  line.StartY = Num(t, 1);
  line.EndX = Num(t, 2);
  line.EndY = Num(t, 3);
  if (r.D.DimPending) {
    r.D.PendingDimLine = line;
  } else {
    line.Polyline = r.D.InPolyline ? r.D.PolylineNo : 0;
    if (r.Lines != nullptr) {
      (*r.Lines)(line);
    } else {
      r.D.AddEntityOrder(KindLine, r.D.JwcLineCount);
      GrowTable(r.D.JwcLines, r.D.JwcLineCount) = line;
    }
  }
  r.D.EntFlags = 0;
}

// ---------------------------------------------------------------- the keyword table

enum class TTest { Exact, Prefix, Contains, None };
enum class TThen { Nothing, EndPolyline, EndEntity };

/// The keywords of one row: one, or several that share the row (the text
/// keywords, "z1" to "z5", ...). The row's handler is told which one matched,
/// by its place among them. A row only points at a list of several, so that
/// the table stays small for the search every line makes.
struct TKeywords {
  std::string_view One;
  const std::string_view* Many = nullptr;
  size_t Count = 1;

  constexpr TKeywords(const char* Keyword) : One(Keyword) {}  // NOLINT: a row of one keyword
  template <size_t N>
  constexpr TKeywords(const std::array<std::string_view, N>& Keywords)  // NOLINT: a row of several
      : Many(Keywords.data()), Count(N) {}
};

constexpr std::array<std::string_view, 5> ZKeywords = {"z1", "z2", "z3", "z4", "z5"};
constexpr std::array<std::string_view, 2> SolidScSeKeywords = {"sc", "se"};
constexpr std::array<std::string_view, 2> SolidSoSgKeywords = {"so", "sg"};

/// One row: its keywords and their test, the token counts it takes, what it
/// does (given the place of the keyword that matched) and what ends after it.
struct TJwcKeyword {
  TKeywords Keywords;
  TTest Test;
  int MinTokens;
  int MaxTokens;
  void (*Apply)(TLineReader& r, const Tokens& t, int Which);
  TThen Then;
};

constexpr int Any = TJwcTokens::Capacity;
constexpr TTest Exact = TTest::Exact, Prefix = TTest::Prefix;
constexpr TThen P = TThen::EndPolyline, E = TThen::EndEntity, None = TThen::Nothing;

// Searched from the top; a row whose keyword matches but whose token count
// does not lets the search go on. A keyword read needs its row here and its
// handler above, nothing else.
constexpr TJwcKeyword JwcKeywords[] = {
    {"file=", TTest::Contains, 1, Any, FileLine, None},
    {"hk", Exact, 2, Any, HkLine, None},
    {"hs", Exact, 17, Any, HsLine, None},
    {"hzs", Exact, 3, Any, HzsLine, None},
    {"hcw", Exact, 11, Any, HcwLine, None},
    {"hch", Exact, 11, Any, HchLine, None},
    {"hcd", Exact, 11, Any, HcdLine, None},
    {"hcc", Exact, 11, Any, HccLine, None},
    {"bz", Exact, 1, Any, BzLine, None},
    {"hn", Exact, 5, Any, HnLine, None},
    {"lgn", Prefix, 1, Any, LgnLine, None},
    {"lyn", Prefix, 1, Any, LynLine, None},
    {"lg", Prefix, 1, Any, LgLine, P},
    {"ly", Prefix, 1, Any, LyLine, P},
    {"lc", Prefix, 1, Any, LcLine, P},
    {"lt", Prefix, 1, Any, LtLine, P},
    {"lw", Prefix, 1, Any, LwLine, P},
    {"cn$", Prefix, 1, Any, FontLine, P},
    {"cn", Prefix, 1, Any, CnLine, P},
    {"cc", Prefix, 1, Any, CcLine, P},
    {ZKeywords, Exact, 1, Any, ZLine, None},  // the bit of EntFlags by place
    {"pn", Prefix, 1, Any, PnLine, P},
    {"pl", Exact, 1, Any, PlLine, None},
    {"msg", Exact, 1, Any, MsgLine, None},
    {"#", Exact, 1, Any, HashLine, None},
    {"hp", Prefix, 3, Any, HpLine, None},
    {"hhp", Prefix, 1, Any, HhpLine, None},
    {"ci", Exact, 4, 4, CircleLine, E},
    {"ci", Exact, 8, Any, ArcLine, E},
    {TextKeywords, Exact, 6, Any, TextLine, E},  // the subtype by place
    {"pt", Exact, 3, 3, PointLine, E},
    {"pt", Exact, 6, Any, PointExLine, E},
    {"BL", Exact, 4, Any, BlockLine, E},
    {"sl", Exact, 5, 5, Solid2Line, E},
    {"sl", Exact, 7, 7, Solid3Line, E},
    {"sl", Exact, 9, Any, Solid4Line, E},
    {SolidScSeKeywords, Exact, 9, Any, SolidScSeLine, E},
    {SolidSoSgKeywords, Exact, 9, Any, SolidSoSgLine, E},
    {"", TTest::None, 4, 4, FourNumberLine, None},  // clears EntFlags itself
};

/// Whether Token0 passes Keyword by the row's test.
constexpr bool KeywordMatches(TTest Test, std::string_view Keyword, std::string_view Token0) {
  switch (Test) {
    case TTest::Exact:
      return Token0 == Keyword;
    case TTest::Prefix:
      return Token0.substr(0, Keyword.size()) == Keyword;
    case TTest::Contains:
      return Token0.find(Keyword) != std::string_view::npos;
    case TTest::None:
      return true;
  }
  return false;
}

/// The place among the row's keywords of the one that Token0 passes; -1 for none.
int MatchingKeyword(const TJwcKeyword& Row, std::string_view Token0) {
  if (Row.Keywords.Many == nullptr) return KeywordMatches(Row.Test, Row.Keywords.One, Token0) ? 0 : -1;
  for (size_t i = 0; i < Row.Keywords.Count; ++i)
    if (KeywordMatches(Row.Test, Row.Keywords.Many[i], Token0)) return static_cast<int>(i);
  return -1;
}

void TLineReader::ParseJwcLine(std::string_view Line) {
  const TJwcTokens t = TokenizeJwcLine(Line);
  if (t.Count == 1 && t.Token[0].empty()) return;
  for (const TJwcKeyword& row : JwcKeywords) {
    const int which = MatchingKeyword(row, t.Token[0]);
    if (which < 0) continue;
    if (t.Count < row.MinTokens || t.Count > row.MaxTokens) continue;
    row.Apply(*this, t, which);
    if (row.Then == TThen::EndPolyline) {
      D.InPolyline = false;
    } else if (row.Then == TThen::EndEntity) {
      D.EntFlags = 0;
      D.InPolyline = false;
      D.DimPending = false;
    }
    return;
  }
}

}  // namespace

void TJwcData::ParseJwcLine(std::string_view Line, const TJwcLineConsumer& Lines) {
  TLineReader(*this, Lines).ParseJwcLine(Line);
}

vcl::TFileResult TJwcData::LoadJwcTemp(const std::string& FileName, const TJwcLineConsumer& Lines) {
  if (!vcl::FileExists(FileName)) return {false, {}};
  vcl::TTextLineReader file("");
  if (!file.LoadFromFile(FileName)) return {false, file.Error()};
  TLineReader reader(*this, Lines);
  while (!file.Eof()) reader.ParseJwcLine(file.ReadLine());
  return {!file.Failed(), file.Error()};
}

}  // namespace frametool
