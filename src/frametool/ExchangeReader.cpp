// Reading "JWC_TEMP.TXT": each line is split into tokens and acted on by the
// first row of JwcKeywords that takes it.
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

std::string Cut255(std::string_view S) { return std::string(S.substr(0, 255)); }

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

class TLineReader;

enum class TTest { Exact, Prefix, Contains, None };
enum class TThen { Nothing, EndPolyline, EndEntity };

struct TJwcKeyword {
  std::string_view Keyword;
  TTest Test;
  int MinTokens;
  int MaxTokens;
  void (TLineReader::*Apply)(const Tokens&);
  TThen Then;
};

/// The lines of one reading: the data they go into, and where their line
/// records go (none: the line table).
class TLineReader {
 public:
  TLineReader(TJwcData& Data, const TJwcLineConsumer& Lines) : D(Data), Lines(Lines ? &Lines : nullptr) {}
  void ParseJwcLine(std::string_view Line);

 private:
  static const TJwcKeyword JwcKeywords[];

  void FileLine(const Tokens& t);
  void HkLine(const Tokens& t);
  void HsLine(const Tokens& t);
  void HzsLine(const Tokens& t);
  void HcwLine(const Tokens& t);
  void HchLine(const Tokens& t);
  void HcdLine(const Tokens& t);
  void HccLine(const Tokens& t);
  void BzLine(const Tokens& t);
  void HnLine(const Tokens& t);
  void LgnLine(const Tokens& t);
  void LynLine(const Tokens& t);
  void LgLine(const Tokens& t);
  void LyLine(const Tokens& t);
  void LcLine(const Tokens& t);
  void LtLine(const Tokens& t);
  void LwLine(const Tokens& t);
  void FontLine(const Tokens& t);
  void CnLine(const Tokens& t);
  void CcLine(const Tokens& t);
  void ZLine(const Tokens& t);
  void PnLine(const Tokens& t);
  void PlLine(const Tokens& t);
  void MsgLine(const Tokens& t);
  void HashLine(const Tokens& t);
  void HpLine(const Tokens& t);
  void HhpLine(const Tokens& t);
  void CircleLine(const Tokens& t);
  void ArcLine(const Tokens& t);
  void TextLine(const Tokens& t);
  void PointLine(const Tokens& t);
  void PointExLine(const Tokens& t);
  void BlockLine(const Tokens& t);
  void Solid2Line(const Tokens& t);
  void Solid3Line(const Tokens& t);
  void Solid4Line(const Tokens& t);
  void SolidScSeLine(const Tokens& t);
  void SolidSoSgLine(const Tokens& t);
  void FourNumberLine(const Tokens& t);

  template <class T>
  T& AppendEntity(int32_t Kind, TJwcTable<T>& Table, int32_t& Count);
  void FillText(TJwwEntText& Text, const Tokens& t, int32_t SubType);
  TJwwEntSolid& AppendSolid(int32_t Kind);
  void AddCornerSolid(std::initializer_list<TPoint> Points);

  TJwcData& D;
  const TJwcLineConsumer* Lines;
};

// ---------------------------------------------------------------- settings

void TLineReader::FileLine(const Tokens& t) { D.JwcFileName = From(t.Token[0], 6); }
void TLineReader::HkLine(const Tokens& t) { D.HkValue = Num(t, 1); }
void TLineReader::HsLine(const Tokens& t) {
  for (int k = 1; k <= 16; ++k) D.HsValues[k - 1] = Num(t, k);
}
void TLineReader::HzsLine(const Tokens& t) {
  D.TileArea.Width = Num(t, 1);
  D.TileArea.Height = Num(t, 2);
}
void TLineReader::HcwLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) D.TextKinds[k - 1].Width = Num(t, k);
}
void TLineReader::HchLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) D.TextKinds[k - 1].Height = Num(t, k);
}
void TLineReader::HcdLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) D.TextKinds[k - 1].Gap = Num(t, k);
}
void TLineReader::HccLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) D.TextKinds[k - 1].Color = Int(t, k);
}
void TLineReader::BzLine(const Tokens&) { D.BzFlag = true; }
void TLineReader::HnLine(const Tokens& t) {
  for (int k = 1; k <= 4; ++k) D.HnValues[k - 1] = Num(t, k);
}

// ---------------------------------------------------------------- layers and attributes

void TLineReader::LgnLine(const Tokens& t) {
  if (D.CurAttrs.LayerGroup >= 0 && D.CurAttrs.LayerGroup <= 15)
    D.LayerGroupNames[D.CurAttrs.LayerGroup] = From(t.Token[0], 4);
}
void TLineReader::LynLine(const Tokens& t) {
  const int i = LayerIndex(D.CurAttrs.LayerGroup, D.CurAttrs.Layer);
  if (i >= 0) D.LayerNames[i] = From(t.Token[0], 4);
}
void TLineReader::LgLine(const Tokens& t) {
  const int32_t g = HexDigitAt3(t.Token[0]);
  TakeFirst(D.FirstFlags[FirstLayerGroup], D.FirstAttrs.LayerGroup, g);
  D.CurAttrs.LayerGroup = g;
  if (t.Count >= 2) D.LayerGroupStates[g] = Int(t, 1);
}
void TLineReader::LyLine(const Tokens& t) {
  const int32_t l = HexDigitAt3(t.Token[0]);
  TakeFirst(D.FirstFlags[FirstLayer], D.FirstAttrs.Layer, l);
  D.CurAttrs.Layer = l;
  const int i = LayerIndex(D.CurAttrs.LayerGroup, l);
  if (t.Count >= 2 && i >= 0) D.LayerStates[i] = Int(t, 1);
}
void TLineReader::LcLine(const Tokens& t) {
  const int32_t c = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(D.FirstFlags[FirstPenColor], D.FirstAttrs.PenColor, c);
  D.CurAttrs.PenColor = c;
  if (c == 10 && t.Count >= 2) D.SxfColor = Int(t, 1);
}
void TLineReader::LtLine(const Tokens& t) {
  const int32_t s = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(D.FirstFlags[FirstPenStyle], D.FirstAttrs.PenStyle, s);
  D.CurAttrs.PenStyle = s;
}
void TLineReader::LwLine(const Tokens& t) {
  const int32_t w = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(D.FirstFlags[FirstPenWidth], D.FirstAttrs.PenWidth, w);
  D.CurAttrs.PenWidth = w;
}
void TLineReader::FontLine(const Tokens& t) {
  const std::string_view f = From(t.Token[0], 4);
  if (D.FirstAttrs.FontName.empty()) D.FirstAttrs.FontName = f;
  D.CurAttrs.FontName = f;
}
void TLineReader::CnLine(const Tokens& t) {
  const int32_t k = jww::StrToIntZero(From(t.Token[0], 3));
  const bool firstCn = D.FirstFlags[FirstTextKind];
  TakeFirst(D.FirstFlags[FirstTextKind], D.FirstAttrs.TextKind, k);
  D.CurAttrs.TextKind = k;
  if (k == 0 && t.Count >= 5) {
    D.CurAttrs.FreeWidth = Num(t, 1);
    D.CurAttrs.FreeHeight = Num(t, 2);
    D.CurAttrs.FreeGap = Num(t, 3);
    D.CurAttrs.FreeColor = Int(t, 4);
    if (firstCn) {
      D.FirstAttrs.FreeWidth = D.CurAttrs.FreeWidth;
      D.FirstAttrs.FreeHeight = D.CurAttrs.FreeHeight;
      D.FirstAttrs.FreeGap = D.CurAttrs.FreeGap;
      D.FirstAttrs.FreeColor = D.CurAttrs.FreeColor;
    }
  }
}
void TLineReader::CcLine(const Tokens& t) {
  // Only the byte right after "cc" counts.
  const int32_t code = t.Token[0].size() >= 3 ? jww::StrToIntZero(t.Token[0].substr(2, 1)) : 0;
  D.CurAttrs.BasePoint = code >= 0 && code <= 8 ? code : 0;
}
void TLineReader::ZLine(const Tokens& t) { D.EntFlags |= 1 << (t.Token[0][1] - '1'); }
void TLineReader::PnLine(const Tokens& t) { D.PointColor = jww::StrToIntZero(From(t.Token[0], 3)); }
void TLineReader::PlLine(const Tokens&) {
  ++D.PolylineNo;
  D.InPolyline = true;
  D.DimPending = false;
}
void TLineReader::MsgLine(const Tokens&) {
  D.DimPending = true;
  D.InPolyline = false;
}
void TLineReader::HashLine(const Tokens&) {
  D.InPolyline = false;
  D.DimPending = false;
}

// ---------------------------------------------------------------- indicated points, groups

void TLineReader::HpLine(const Tokens& t) {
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
  D.HpPoints[n] = THpPoint{1, Num(t, 1), Num(t, 2), mark};
}

void TLineReader::HhpLine(const Tokens& t) {
  const std::string_view tok = t.Token[0];
  size_t count = tok.size();
  for (std::string_view marker : {"ln", "ci", "ch"}) {
    const size_t pos = tok.find(marker);
    if (pos != std::string_view::npos && pos + 1 >= 5) count = pos + 1 - 4;
  }
  D.GroupNo = jww::StrToIntZero(tok.substr(3, count));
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

void TLineReader::CircleLine(const Tokens& t) {
  TJwwEntCircle& c = AppendEntity(KindCircle, D.JwcCircles, D.JwcCircleCount);
  c.X = Num(t, 1);
  c.Y = Num(t, 2);
  c.R = Num(t, 3);
}

void TLineReader::ArcLine(const Tokens& t) {
  TJwwEntArc& a = AppendEntity(KindArc, D.JwcArcs, D.JwcArcCount);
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
  Text.FontName = Cut255(D.CurAttrs.FontName);
  Text.Text = Cut255(t.Token[5]);
}

void TLineReader::TextLine(const Tokens& t) {
  const std::string_view keyword = t.Token[0];
  int32_t subType = 0;
  while (TextKeywords[subType] != keyword) ++subType;  // the row matched one of them
  if (keyword == "cs" && D.DimPending) {
    TJwwEntDim& d = AppendEntity(KindDim, D.JwcDims, D.JwcDimCount);
    d.DimLine = D.PendingDimLine;
    d.DimLine.Polyline = 0;
    FillText(d.DimText, t, 2);
    return;
  }
  TJwwEntText& text = AppendEntity(KindText, D.JwcTexts, D.JwcTextCount);
  FillText(text, t, subType);
}

void TLineReader::PointLine(const Tokens& t) {
  TJwwEntPoint& p = AppendEntity(KindPoint, D.JwcPoints, D.JwcPointCount);
  p.PenColor = D.PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
}

void TLineReader::PointExLine(const Tokens& t) {
  TJwwEntPointEx& p = AppendEntity(KindPointEx, D.JwcPointsEx, D.JwcPointExCount);
  p.PenColor = D.PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
  p.Values = {Num(t, 3), Num(t, 4)};
  p.IntValue = Int(t, 5);
}

void TLineReader::BlockLine(const Tokens& t) {
  TJwwEntBlk& b = AppendEntity(KindBlock, D.JwcBlocks, D.JwcBlockCount);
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

void TLineReader::Solid2Line(const Tokens& t) { AddCornerSolid({PointAt(t, 1), PointAt(t, 2)}); }

void TLineReader::Solid3Line(const Tokens& t) {
  const TPoint p1 = PointAt(t, 1), p2 = PointAt(t, 2), p3 = PointAt(t, 3);
  if (Coincide(p1, p2)) {
    AddCornerSolid({p1, p3});
  } else if (Coincide(p2, p3)) {
    AddCornerSolid({p1, p2});
  } else {
    AddCornerSolid({p1, p2, p3});
  }
}

void TLineReader::Solid4Line(const Tokens& t) {
  const TPoint p1 = PointAt(t, 1), p2 = PointAt(t, 2), p3 = PointAt(t, 3), p4 = PointAt(t, 4);
  if (Coincide(p1, p2) && Coincide(p1, p3)) {
    AddCornerSolid({p1, p4});
  } else if (Coincide(p2, p3) && Coincide(p2, p4)) {
    AddCornerSolid({p1, p2});
  } else if (Coincide(p1, p2) && Coincide(p3, p4)) {
    AddCornerSolid({p1, p3});
  } else if (Coincide(p4, p1) || Coincide(p4, p2) || Coincide(p4, p3)) {
    AddCornerSolid({p1, p2, p3});
  } else if (Coincide(p3, p1) || Coincide(p3, p2)) {
    AddCornerSolid({p1, p2, p4});
  } else if (Coincide(p2, p1)) {
    AddCornerSolid({p1, p3, p4});
  } else {
    AddCornerSolid({p1, p2, p3, p4});
  }
}

void TLineReader::SolidScSeLine(const Tokens& t) {
  TJwwEntSolid& s = AppendSolid(t.Token[0] == "sc" ? KindSolidSc : KindSolidSe);
  for (int k = 1; k <= 7; ++k) s.Values[k - 1] = Num(t, k);
  s.IntValue = Int(t, 8);
}

void TLineReader::SolidSoSgLine(const Tokens& t) {
  TJwwEntSolid& s = AppendSolid(t.Token[0] == "so" ? KindSolidSo : KindSolidSg);
  for (int k = 1; k <= 8; ++k) s.Values[k - 1] = Num(t, k);
}

/// Four numbers: a line, or the line of the dimension that "msg" began.
void TLineReader::FourNumberLine(const Tokens& t) {
  TJwwEntLine line;
  D.StampEntityHeader(line);
  line.StartX = Num(t, 0);
  line.StartY = Num(t, 1);
  line.EndX = Num(t, 2);
  line.EndY = Num(t, 3);
  if (D.DimPending) {
    D.PendingDimLine = line;
  } else {
    line.Polyline = D.InPolyline ? D.PolylineNo : 0;
    if (Lines != nullptr) {
      (*Lines)(line);
    } else {
      D.AddEntityOrder(KindLine, D.JwcLineCount);
      GrowTable(D.JwcLines, D.JwcLineCount) = line;
    }
  }
  D.EntFlags = 0;
}

// ---------------------------------------------------------------- the keyword table

constexpr int Any = TJwcTokens::Capacity;
constexpr TTest Exact = TTest::Exact, Prefix = TTest::Prefix;
constexpr TThen P = TThen::EndPolyline, E = TThen::EndEntity, None = TThen::Nothing;

// Searched from the top; a row whose keyword matches but whose token count
// does not lets the search go on. Rows of several keywords are one row each.
constexpr TJwcKeyword TLineReader::JwcKeywords[] = {
    {"file=", TTest::Contains, 1, Any, &TLineReader::FileLine, None},
    {"hk", Exact, 2, Any, &TLineReader::HkLine, None},
    {"hs", Exact, 17, Any, &TLineReader::HsLine, None},
    {"hzs", Exact, 3, Any, &TLineReader::HzsLine, None},
    {"hcw", Exact, 11, Any, &TLineReader::HcwLine, None},
    {"hch", Exact, 11, Any, &TLineReader::HchLine, None},
    {"hcd", Exact, 11, Any, &TLineReader::HcdLine, None},
    {"hcc", Exact, 11, Any, &TLineReader::HccLine, None},
    {"bz", Exact, 1, Any, &TLineReader::BzLine, None},
    {"hn", Exact, 5, Any, &TLineReader::HnLine, None},
    {"lgn", Prefix, 1, Any, &TLineReader::LgnLine, None},
    {"lyn", Prefix, 1, Any, &TLineReader::LynLine, None},
    {"lg", Prefix, 1, Any, &TLineReader::LgLine, P},
    {"ly", Prefix, 1, Any, &TLineReader::LyLine, P},
    {"lc", Prefix, 1, Any, &TLineReader::LcLine, P},
    {"lt", Prefix, 1, Any, &TLineReader::LtLine, P},
    {"lw", Prefix, 1, Any, &TLineReader::LwLine, P},
    {"cn$", Prefix, 1, Any, &TLineReader::FontLine, P},
    {"cn", Prefix, 1, Any, &TLineReader::CnLine, P},
    {"cc", Prefix, 1, Any, &TLineReader::CcLine, P},
    {"z1", Exact, 1, Any, &TLineReader::ZLine, None},
    {"z2", Exact, 1, Any, &TLineReader::ZLine, None},
    {"z3", Exact, 1, Any, &TLineReader::ZLine, None},
    {"z4", Exact, 1, Any, &TLineReader::ZLine, None},
    {"z5", Exact, 1, Any, &TLineReader::ZLine, None},
    {"pn", Prefix, 1, Any, &TLineReader::PnLine, P},
    {"pl", Exact, 1, Any, &TLineReader::PlLine, None},
    {"msg", Exact, 1, Any, &TLineReader::MsgLine, None},
    {"#", Exact, 1, Any, &TLineReader::HashLine, None},
    {"hp", Prefix, 3, Any, &TLineReader::HpLine, None},
    {"hhp", Prefix, 1, Any, &TLineReader::HhpLine, None},
    {"ci", Exact, 4, 4, &TLineReader::CircleLine, E},
    {"ci", Exact, 8, Any, &TLineReader::ArcLine, E},
    {"ch", Exact, 6, Any, &TLineReader::TextLine, E},
    {"cv", Exact, 6, Any, &TLineReader::TextLine, E},
    {"cs", Exact, 6, Any, &TLineReader::TextLine, E},
    {"cr", Exact, 6, Any, &TLineReader::TextLine, E},
    {"co", Exact, 6, Any, &TLineReader::TextLine, E},
    {"cp", Exact, 6, Any, &TLineReader::TextLine, E},
    {"ct", Exact, 6, Any, &TLineReader::TextLine, E},
    {"ck", Exact, 6, Any, &TLineReader::TextLine, E},
    {"cz", Exact, 6, Any, &TLineReader::TextLine, E},
    {"c2", Exact, 6, Any, &TLineReader::TextLine, E},
    {"pt", Exact, 3, 3, &TLineReader::PointLine, E},
    {"pt", Exact, 6, Any, &TLineReader::PointExLine, E},
    {"BL", Exact, 4, Any, &TLineReader::BlockLine, E},
    {"sl", Exact, 5, 5, &TLineReader::Solid2Line, E},
    {"sl", Exact, 7, 7, &TLineReader::Solid3Line, E},
    {"sl", Exact, 9, Any, &TLineReader::Solid4Line, E},
    {"sc", Exact, 9, Any, &TLineReader::SolidScSeLine, E},
    {"se", Exact, 9, Any, &TLineReader::SolidScSeLine, E},
    {"so", Exact, 9, Any, &TLineReader::SolidSoSgLine, E},
    {"sg", Exact, 9, Any, &TLineReader::SolidSoSgLine, E},
    {"", TTest::None, 4, 4, &TLineReader::FourNumberLine, None},  // clears EntFlags itself
};

bool KeywordMatches(const TJwcKeyword& Row, std::string_view Token0) {
  switch (Row.Test) {
    case TTest::Exact:
      return Token0 == Row.Keyword;
    case TTest::Prefix:
      return Token0.substr(0, Row.Keyword.size()) == Row.Keyword;
    case TTest::Contains:
      return Token0.find(Row.Keyword) != std::string_view::npos;
    case TTest::None:
      return true;
  }
  return false;
}

void TLineReader::ParseJwcLine(std::string_view Line) {
  const TJwcTokens t = TokenizeJwcLine(Line);
  if (t.Count == 1 && t.Token[0].empty()) return;
  for (const TJwcKeyword& row : JwcKeywords) {
    if (!KeywordMatches(row, t.Token[0])) continue;
    if (t.Count < row.MinTokens || t.Count > row.MaxTokens) continue;
    (this->*row.Apply)(t);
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
