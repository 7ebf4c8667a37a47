// Shared by the frame tool's tests: exchange-file data and a command writer of
// the test's own, and a readable rendering of what was read.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frametool/ExchangeFile.h"
#include "jww/TextNumbers.h"
#include "support/TestFiles.h"

namespace frametool {

// Numbers go through jww::FloatToText, so expected strings use its form, for example "1" and "0".
inline std::string N(double V) { return jww::FloatToText(V); }

// The result has the form "g7 2/3 c4 t5 w6 f9": group, layer group/layer, colour, style, width and
// flags.
inline std::string DescribeHead(const TJwwEntHead& H) {
  return "g" + std::to_string(H.GroupNo) + " " + std::to_string(H.LayerGroup) + "/" +
         std::to_string(H.Layer) + " c" + std::to_string(H.PenColor) + " t" +
         std::to_string(H.PenStyle) + " w" + std::to_string(H.PenWidth) + " f" +
         std::to_string(H.Flags);
}

// A line is passed to DescribeHead as it stands, so TJwwEntLine is read through its TJwwEntHead
// base.
inline std::string DescribeLine(const TJwwEntLine& L) {
  return "line " + DescribeHead(L) + " pl" + std::to_string(L.Polyline) + " " + N(L.StartX) + " " +
         N(L.StartY) + " " + N(L.EndX) + " " + N(L.EndY);
}

// The font name and the text are shown in brackets, so an empty or blank string is still visible.
inline std::string DescribeText(const TJwwEntText& T) {
  return "text " + DescribeHead(T) + " s" + std::to_string(T.SubType) + " b" +
         std::to_string(T.BasePoint) + " k" + std::to_string(T.TextKind) + " size " + N(T.Width) +
         " " + N(T.Height) + " " + N(T.Gap) + " at " + N(T.X) + " " + N(T.Y) + " dir " + N(T.DX) +
         " " + N(T.DY) + " font[" + T.FontName + "] [" + T.Text + "]";
}

// Only the first Count values are printed, each with a leading space; any later values in the
// array are left out.
template <size_t Size>
std::string DescribeValues(const std::array<double, Size>& V, size_t Count) {
  std::string s;
  for (size_t i = 0; i < Count; ++i) s += " " + N(V[i]);
  return s;
}

// The caller passes the number of values for each solid kind: 4, 6, 7 or 8.
inline std::string DescribeSolid(const char* Name, const TJwwEntSolid& S, size_t Values) {
  return std::string(Name) + " " + DescribeHead(S) + " sx" + std::to_string(S.SxfColor) +
         DescribeValues(S.Values, Values) + " i" + std::to_string(S.IntValue);
}

/// Every entity read, in reading order, as "kind:index" and its record.
inline std::vector<std::string> Entities(const TJwcData& D) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < D.JwcOrderCount; ++i) {
    const TJwwEntOrder o = D.JwcOrder[i];
    std::string s = std::to_string(o.Kind) + ":" + std::to_string(o.Index) + " ";
    // The index is used directly in the table of that entry's kind.
    const size_t k = static_cast<size_t>(o.Index);
    switch (o.Kind) {
      case KindLine: s += DescribeLine(D.JwcLines[k]); break;
      case KindCircle:
        s += "circle " + DescribeHead(D.JwcCircles[k]) + " " + N(D.JwcCircles[k].X) + " " +
             N(D.JwcCircles[k].Y) + " " + N(D.JwcCircles[k].R);
        break;
      case KindArc: s += "arc " + DescribeHead(D.JwcArcs[k]) + DescribeValues(D.JwcArcs[k].Values, 7); break;
      case KindText: s += DescribeText(D.JwcTexts[k]); break;
      case KindPoint:
        s += "point " + DescribeHead(D.JwcPoints[k]) + " " + N(D.JwcPoints[k].X) + " " + N(D.JwcPoints[k].Y);
        break;
      case KindPointEx: {
        const TJwwEntPointEx& p = D.JwcPointsEx[k];
        s += "pointex " + DescribeHead(p) + " " + N(p.X) + " " + N(p.Y) + DescribeValues(p.Values, 2) +
             " i" + std::to_string(p.IntValue);
        break;
      }
      case KindDim:
        s += "dim " + DescribeHead(D.JwcDims[k]) + " | " + DescribeLine(D.JwcDims[k].DimLine) + " | " +
             DescribeText(D.JwcDims[k].DimText);
        break;
      case KindBlock:
        s += "block " + DescribeHead(D.JwcBlocks[k]) + " " + N(D.JwcBlocks[k].X) + " " +
             N(D.JwcBlocks[k].Y) + " [" + D.JwcBlocks[k].Name + "]";
        break;
      case KindSolid2: s += DescribeSolid("solid2", D.JwcSolids2[k], 4); break;
      case KindSolid3: s += DescribeSolid("solid3", D.JwcSolids3[k], 6); break;
      case KindSolid4: s += DescribeSolid("solid4", D.JwcSolids4[k], 8); break;
      case KindSolidSc: s += DescribeSolid("sc", D.JwcSolidsSc[k], 7); break;
      case KindSolidSe: s += DescribeSolid("se", D.JwcSolidsSe[k], 7); break;
      case KindSolidSo: s += DescribeSolid("so", D.JwcSolidsSo[k], 8); break;
      case KindSolidSg: s += DescribeSolid("sg", D.JwcSolidsSg[k], 8); break;
      // An unknown kind shows as "?", so a bad order entry fails the comparison instead of reading
      // a table.
      default: s += "?"; break;
    }
    out.push_back(s);
  }
  return out;
}

/// Every test starts with the data at its defaults and a new writer that
/// falls back to the data's first attributes.
class JwcTables : public ::testing::Test {
 protected:
  /// Both back to the defaults, as between the cases of one test.
  void Fresh() {
    // The data is reset first and the writer rebuilt after it, so the writer takes FirstAttrs as
    // they stand after the reset.
    Jwc.InitJwcData();
    Out = TCommandWriter(Jwc.FirstAttrs);
  }

  void Parse(std::initializer_list<std::string_view> Lines) {
    // The lines are handed to ParseJwcLine in the given order, one by one, as if they were read
    // from a file.
    for (std::string_view l : Lines) Jwc.ParseJwcLine(l);
  }

  std::vector<std::string> Entities() const { return frametool::Entities(Jwc); }

  /// The command list as its entries stand.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    // The loop stops at OutLineCount, not OutLines.size(), because the storage keeps spare entries
    // past the count.
    for (int32_t i = 0; i < Out.OutLineCount; ++i) out.push_back(Out.OutLines[i].Line);
    return out;
  }

  TJwcData Jwc;
  // Jwc is declared before Out, so it is constructed first and Out gets its FirstAttrs.
  TCommandWriter Out{Jwc.FirstAttrs};
};

/// A scoped temporary folder.
class JwcFiles : public JwcTables {
 protected:
  std::string Path(const std::string& Name) const { return Temp.File(Name); }
  jwwtest::TTempDir Temp;
  // Dir is Temp.Path() without its last character. Temp is declared before Dir, so it is built
  // first.
  std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);
};

}  // namespace frametool
