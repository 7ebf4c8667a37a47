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
void TakeFirst(int Flag, int32_t& FirstField, int32_t Value) {
  if (FirstFlags[Flag]) {
    FirstField = Value;
    FirstFlags[Flag] = false;
  }
}

/// -1 when group or layer lies outside the table (the writer may have set any).
int LayerIndex(int32_t Group, int32_t Layer) {
  if (Group < 0 || Group > 15 || Layer < 0 || Layer > 15) return -1;
  return Group * 16 + Layer;
}

// ---------------------------------------------------------------- settings

void FileLine(const Tokens& t) { JwcFileName = From(t.Token[0], 6); }
void HkLine(const Tokens& t) { HkValue = Num(t, 1); }
void HsLine(const Tokens& t) {
  for (int k = 1; k <= 16; ++k) HsValues[k - 1] = Num(t, k);
}
void HzsLine(const Tokens& t) {
  TileArea.Width = Num(t, 1);
  TileArea.Height = Num(t, 2);
}
void HcwLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) TextKinds[k - 1].Width = Num(t, k);
}
void HchLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) TextKinds[k - 1].Height = Num(t, k);
}
void HcdLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) TextKinds[k - 1].Gap = Num(t, k);
}
void HccLine(const Tokens& t) {
  for (int k = 1; k <= 10; ++k) TextKinds[k - 1].Color = Int(t, k);
}
void BzLine(const Tokens&) { BzFlag = true; }
void HnLine(const Tokens& t) {
  for (int k = 1; k <= 4; ++k) HnValues[k - 1] = Num(t, k);
}

// ---------------------------------------------------------------- layers and attributes

void LgnLine(const Tokens& t) {
  if (CurAttrs.LayerGroup >= 0 && CurAttrs.LayerGroup <= 15)
    LayerGroupNames[CurAttrs.LayerGroup] = From(t.Token[0], 4);
}
void LynLine(const Tokens& t) {
  const int i = LayerIndex(CurAttrs.LayerGroup, CurAttrs.Layer);
  if (i >= 0) LayerNames[i] = From(t.Token[0], 4);
}
void LgLine(const Tokens& t) {
  const int32_t g = HexDigitAt3(t.Token[0]);
  TakeFirst(FirstLayerGroup, FirstAttrs.LayerGroup, g);
  CurAttrs.LayerGroup = g;
  if (t.Count >= 2) LayerGroupStates[g] = Int(t, 1);
}
void LyLine(const Tokens& t) {
  const int32_t l = HexDigitAt3(t.Token[0]);
  TakeFirst(FirstLayer, FirstAttrs.Layer, l);
  CurAttrs.Layer = l;
  const int i = LayerIndex(CurAttrs.LayerGroup, l);
  if (t.Count >= 2 && i >= 0) LayerStates[i] = Int(t, 1);
}
void LcLine(const Tokens& t) {
  const int32_t c = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(FirstPenColor, FirstAttrs.PenColor, c);
  CurAttrs.PenColor = c;
  if (c == 10 && t.Count >= 2) SxfColor = Int(t, 1);
}
void LtLine(const Tokens& t) {
  const int32_t s = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(FirstPenStyle, FirstAttrs.PenStyle, s);
  CurAttrs.PenStyle = s;
}
void LwLine(const Tokens& t) {
  const int32_t w = jww::StrToIntZero(From(t.Token[0], 3));
  TakeFirst(FirstPenWidth, FirstAttrs.PenWidth, w);
  CurAttrs.PenWidth = w;
}
void FontLine(const Tokens& t) {
  const std::string_view f = From(t.Token[0], 4);
  if (FirstAttrs.FontName.empty()) FirstAttrs.FontName = f;
  CurAttrs.FontName = f;
}
void CnLine(const Tokens& t) {
  const int32_t k = jww::StrToIntZero(From(t.Token[0], 3));
  const bool firstCn = FirstFlags[FirstTextKind];
  TakeFirst(FirstTextKind, FirstAttrs.TextKind, k);
  CurAttrs.TextKind = k;
  if (k == 0 && t.Count >= 5) {
    CurAttrs.FreeWidth = Num(t, 1);
    CurAttrs.FreeHeight = Num(t, 2);
    CurAttrs.FreeGap = Num(t, 3);
    CurAttrs.FreeColor = Int(t, 4);
    if (firstCn) {
      FirstAttrs.FreeWidth = CurAttrs.FreeWidth;
      FirstAttrs.FreeHeight = CurAttrs.FreeHeight;
      FirstAttrs.FreeGap = CurAttrs.FreeGap;
      FirstAttrs.FreeColor = CurAttrs.FreeColor;
    }
  }
}
void CcLine(const Tokens& t) {
  // Only the byte right after "cc" counts.
  const int32_t code = t.Token[0].size() >= 3 ? jww::StrToIntZero(t.Token[0].substr(2, 1)) : 0;
  CurAttrs.BasePoint = code >= 0 && code <= 8 ? code : 0;
}
void ZLine(const Tokens& t) { EntFlags |= 1 << (t.Token[0][1] - '1'); }
void PnLine(const Tokens& t) { PointColor = jww::StrToIntZero(From(t.Token[0], 3)); }
void PlLine(const Tokens&) {
  ++PolylineNo;
  InPolyline = true;
  DimPending = false;
}
void MsgLine(const Tokens&) {
  DimPending = true;
  InPolyline = false;
}
void HashLine(const Tokens&) {
  InPolyline = false;
  DimPending = false;
}

// ---------------------------------------------------------------- indicated points, groups

void HpLine(const Tokens& t) {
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
  HpPoints[n] = THpPoint{1, Num(t, 1), Num(t, 2), mark};
}

void HhpLine(const Tokens& t) {
  const std::string_view tok = t.Token[0];
  size_t count = tok.size();
  for (std::string_view marker : {"ln", "ci", "ch"}) {
    const size_t pos = tok.find(marker);
    if (pos != std::string_view::npos && pos + 1 >= 5) count = pos + 1 - 4;
  }
  GroupNo = jww::StrToIntZero(tok.substr(3, count));
}

// ---------------------------------------------------------------- entities

/// The order entry first, so that its Index is the position the record takes.
template <class T>
T& AppendEntity(int32_t Kind, TJwcTable<T>& Table, int32_t& Count) {
  AddEntityOrder(Kind, Count);
  T& rec = GrowTable(Table, Count);
  StampEntityHeader(rec);
  return rec;
}

void CircleLine(const Tokens& t) {
  TJwwEntCircle& c = AppendEntity(KindCircle, JwcCircles, JwcCircleCount);
  c.X = Num(t, 1);
  c.Y = Num(t, 2);
  c.R = Num(t, 3);
}

void ArcLine(const Tokens& t) {
  TJwwEntArc& a = AppendEntity(KindArc, JwcArcs, JwcArcCount);
  for (int k = 1; k <= 7; ++k) a.Values[k - 1] = Num(t, k);
}

/// A text record from a text line, its head stamped and its colour that of its
/// text kind.
void FillText(TJwwEntText& Text, const Tokens& t, int32_t SubType) {
  StampEntityHeader(Text);
  Text.SubType = SubType;
  Text.BasePoint = CurAttrs.BasePoint;
  Text.TextKind = CurAttrs.TextKind;
  if (Text.TextKind >= 1 && Text.TextKind <= 10) {
    const TJwwTextKind& k = TextKinds[Text.TextKind - 1];
    Text.Width = k.Width;
    Text.Height = k.Height;
    Text.Gap = k.Gap;
    Text.PenColor = k.Color;
  } else {
    Text.Width = CurAttrs.FreeWidth;
    Text.Height = CurAttrs.FreeHeight;
    Text.Gap = CurAttrs.FreeGap;
    Text.PenColor = CurAttrs.FreeColor;
  }
  Text.X = Num(t, 1);
  Text.Y = Num(t, 2);
  Text.DX = Num(t, 3);
  Text.DY = Num(t, 4);
  Text.FontName = Cut255(CurAttrs.FontName);
  Text.Text = Cut255(t.Token[5]);
}

void TextLine(const Tokens& t) {
  const std::string_view keyword = t.Token[0];
  int32_t subType = 0;
  while (TextKeywords[subType] != keyword) ++subType;  // the row matched one of them
  if (keyword == "cs" && DimPending) {
    TJwwEntDim& d = AppendEntity(KindDim, JwcDims, JwcDimCount);
    d.DimLine = PendingDimLine;
    d.DimLine.Polyline = 0;
    FillText(d.DimText, t, 2);
    return;
  }
  TJwwEntText& text = AppendEntity(KindText, JwcTexts, JwcTextCount);
  FillText(text, t, subType);
}

void PointLine(const Tokens& t) {
  TJwwEntPoint& p = AppendEntity(KindPoint, JwcPoints, JwcPointCount);
  p.PenColor = PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
}

void PointExLine(const Tokens& t) {
  TJwwEntPointEx& p = AppendEntity(KindPointEx, JwcPointsEx, JwcPointExCount);
  p.PenColor = PointColor;
  p.X = Num(t, 1);
  p.Y = Num(t, 2);
  p.Values = {Num(t, 3), Num(t, 4)};
  p.IntValue = Int(t, 5);
}

void BlockLine(const Tokens& t) {
  TJwwEntBlk& b = AppendEntity(KindBlock, JwcBlocks, JwcBlockCount);
  b.X = Num(t, 1);
  b.Y = Num(t, 2);
  b.Name = t.Token[3];
}

struct TPoint {
  double X, Y;
};

bool Coincide(TPoint A, TPoint B) {
  return std::fabs(A.X - B.X) <= 1e-10 && std::fabs(A.Y - B.Y) <= 1e-10;
}

TPoint PointAt(const Tokens& t, int n) { return {Num(t, 2 * n - 1), Num(t, 2 * n)}; }

TJwwEntSolid& AppendSolid(int32_t Kind) {
  TJwwEntSolid* s = nullptr;
  switch (Kind) {
    case KindSolid2:
      s = &AppendEntity(Kind, JwcSolids2, JwcSolid2Count);
      break;
    case KindSolid3:
      s = &AppendEntity(Kind, JwcSolids3, JwcSolid3Count);
      break;
    case KindSolid4:
      s = &AppendEntity(Kind, JwcSolids4, JwcSolid4Count);
      break;
    case KindSolidSc:
      s = &AppendEntity(Kind, JwcSolidsSc, JwcSolidScCount);
      break;
    case KindSolidSe:
      s = &AppendEntity(Kind, JwcSolidsSe, JwcSolidSeCount);
      break;
    case KindSolidSo:
      s = &AppendEntity(Kind, JwcSolidsSo, JwcSolidSoCount);
      break;
    default:
      s = &AppendEntity(KindSolidSg, JwcSolidsSg, JwcSolidSgCount);
      break;
  }
  s->SxfColor = SxfColor;
  return *s;
}

/// A solid of kind 9, 10 or 11 through the points given.
void AddCornerSolid(std::initializer_list<TPoint> Points) {
  const int32_t kind = Points.size() == 2 ? KindSolid2 : Points.size() == 3 ? KindSolid3 : KindSolid4;
  TJwwEntSolid& s = AppendSolid(kind);
  size_t i = 0;
  for (const TPoint& p : Points) {
    s.Values[i++] = p.X;
    s.Values[i++] = p.Y;
  }
}

void Solid2Line(const Tokens& t) { AddCornerSolid({PointAt(t, 1), PointAt(t, 2)}); }

void Solid3Line(const Tokens& t) {
  const TPoint p1 = PointAt(t, 1), p2 = PointAt(t, 2), p3 = PointAt(t, 3);
  if (Coincide(p1, p2)) {
    AddCornerSolid({p1, p3});
  } else if (Coincide(p2, p3)) {
    AddCornerSolid({p1, p2});
  } else {
    AddCornerSolid({p1, p2, p3});
  }
}

void Solid4Line(const Tokens& t) {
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

void SolidScSeLine(const Tokens& t) {
  TJwwEntSolid& s = AppendSolid(t.Token[0] == "sc" ? KindSolidSc : KindSolidSe);
  for (int k = 1; k <= 7; ++k) s.Values[k - 1] = Num(t, k);
  s.IntValue = Int(t, 8);
}

void SolidSoSgLine(const Tokens& t) {
  TJwwEntSolid& s = AppendSolid(t.Token[0] == "so" ? KindSolidSo : KindSolidSg);
  for (int k = 1; k <= 8; ++k) s.Values[k - 1] = Num(t, k);
}

// Where the line records of the line being parsed go; none: the line table.
const TJwcLineConsumer* LineConsumer = nullptr;

/// Four numbers: a line, or the line of the dimension that "msg" began.
void FourNumberLine(const Tokens& t) {
  TJwwEntLine line;
  StampEntityHeader(line);
  line.StartX = Num(t, 0);
  line.StartY = Num(t, 1);
  line.EndX = Num(t, 2);
  line.EndY = Num(t, 3);
  if (DimPending) {
    PendingDimLine = line;
  } else {
    line.Polyline = InPolyline ? PolylineNo : 0;
    if (LineConsumer != nullptr) {
      (*LineConsumer)(line);
    } else {
      AddEntityOrder(KindLine, JwcLineCount);
      GrowTable(JwcLines, JwcLineCount) = line;
    }
  }
  EntFlags = 0;
}

// ---------------------------------------------------------------- the keyword table

enum class TTest { Exact, Prefix, Contains, None };
enum class TThen { Nothing, EndPolyline, EndEntity };

struct TJwcKeyword {
  std::string_view Keyword;
  TTest Test;
  int MinTokens;
  int MaxTokens;
  void (*Apply)(const Tokens&);
  TThen Then;
};

constexpr int Any = TJwcTokens::Capacity;
constexpr TTest Exact = TTest::Exact, Prefix = TTest::Prefix;
constexpr TThen P = TThen::EndPolyline, E = TThen::EndEntity, None = TThen::Nothing;

// Searched from the top; a row whose keyword matches but whose token count
// does not lets the search go on. Rows of several keywords are one row each.
const TJwcKeyword JwcKeywords[] = {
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
    {"z1", Exact, 1, Any, ZLine, None},
    {"z2", Exact, 1, Any, ZLine, None},
    {"z3", Exact, 1, Any, ZLine, None},
    {"z4", Exact, 1, Any, ZLine, None},
    {"z5", Exact, 1, Any, ZLine, None},
    {"pn", Prefix, 1, Any, PnLine, P},
    {"pl", Exact, 1, Any, PlLine, None},
    {"msg", Exact, 1, Any, MsgLine, None},
    {"#", Exact, 1, Any, HashLine, None},
    {"hp", Prefix, 3, Any, HpLine, None},
    {"hhp", Prefix, 1, Any, HhpLine, None},
    {"ci", Exact, 4, 4, CircleLine, E},
    {"ci", Exact, 8, Any, ArcLine, E},
    {"ch", Exact, 6, Any, TextLine, E},
    {"cv", Exact, 6, Any, TextLine, E},
    {"cs", Exact, 6, Any, TextLine, E},
    {"cr", Exact, 6, Any, TextLine, E},
    {"co", Exact, 6, Any, TextLine, E},
    {"cp", Exact, 6, Any, TextLine, E},
    {"ct", Exact, 6, Any, TextLine, E},
    {"ck", Exact, 6, Any, TextLine, E},
    {"cz", Exact, 6, Any, TextLine, E},
    {"c2", Exact, 6, Any, TextLine, E},
    {"pt", Exact, 3, 3, PointLine, E},
    {"pt", Exact, 6, Any, PointExLine, E},
    {"BL", Exact, 4, Any, BlockLine, E},
    {"sl", Exact, 5, 5, Solid2Line, E},
    {"sl", Exact, 7, 7, Solid3Line, E},
    {"sl", Exact, 9, Any, Solid4Line, E},
    {"sc", Exact, 9, Any, SolidScSeLine, E},
    {"se", Exact, 9, Any, SolidScSeLine, E},
    {"so", Exact, 9, Any, SolidSoSgLine, E},
    {"sg", Exact, 9, Any, SolidSoSgLine, E},
    {"", TTest::None, 4, 4, FourNumberLine, None},  // clears EntFlags itself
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

}  // namespace

void ParseJwcLine(std::string_view Line, const TJwcLineConsumer& Lines) {
  LineConsumer = Lines ? &Lines : nullptr;
  const TJwcTokens t = TokenizeJwcLine(Line);
  if (t.Count == 1 && t.Token[0].empty()) return;
  for (const TJwcKeyword& row : JwcKeywords) {
    if (!KeywordMatches(row, t.Token[0])) continue;
    if (t.Count < row.MinTokens || t.Count > row.MaxTokens) continue;
    row.Apply(t);
    if (row.Then == TThen::EndPolyline) {
      InPolyline = false;
    } else if (row.Then == TThen::EndEntity) {
      EntFlags = 0;
      InPolyline = false;
      DimPending = false;
    }
    return;
  }
}

bool LoadJwcTemp(const std::string& FileName, const TJwcLineConsumer& Lines) {
  if (!vcl::FileExists(FileName)) return false;
  vcl::TTextLineReader reader("");
  if (!reader.LoadFromFile(FileName)) return false;
  while (!reader.Eof()) ParseJwcLine(reader.ReadLine(), Lines);
  return !reader.Failed();
}

}  // namespace frametool
