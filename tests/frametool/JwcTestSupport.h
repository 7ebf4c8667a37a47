// Shared by the frame tool's tests: a clean set of exchange-file tables for
// every test, and a readable rendering of what was read.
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

/// Every test starts and ends with the tables at their defaults.
class JwcTables : public ::testing::Test {
 protected:
  void SetUp() override { InitJwcData(); }
  void TearDown() override { InitJwcData(); }

  static void Parse(std::initializer_list<std::string_view> Lines) {
    for (std::string_view l : Lines) ParseJwcLine(l);
  }

  /// The command list as its entries stand.
  static std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < OutLineCount; ++i) out.push_back(OutLines[i].Line);
    return out;
  }
};

/// A scoped temporary folder.
class JwcFiles : public JwcTables {
 protected:
  std::string Path(const std::string& Name) const { return Temp.File(Name); }
  jwwtest::TTempDir Temp;
  std::string Dir = Temp.Path().substr(0, Temp.Path().size() - 1);
};

inline std::string N(double V) { return jww::FloatToText(V); }

inline std::string DescribeHead(const TJwwEntHead& H) {
  return "g" + std::to_string(H.GroupNo) + " " + std::to_string(H.LayerGroup) + "/" +
         std::to_string(H.Layer) + " c" + std::to_string(H.PenColor) + " t" +
         std::to_string(H.PenStyle) + " w" + std::to_string(H.PenWidth) + " f" +
         std::to_string(H.Flags);
}

inline std::string DescribeLine(const TJwwEntLine& L) {
  return "line " + DescribeHead(L) + " pl" + std::to_string(L.Polyline) + " " + N(L.StartX) + " " +
         N(L.StartY) + " " + N(L.EndX) + " " + N(L.EndY);
}

inline std::string DescribeText(const TJwwEntText& T) {
  return "text " + DescribeHead(T) + " s" + std::to_string(T.SubType) + " b" +
         std::to_string(T.BasePoint) + " k" + std::to_string(T.TextKind) + " size " + N(T.Width) +
         " " + N(T.Height) + " " + N(T.Gap) + " at " + N(T.X) + " " + N(T.Y) + " dir " + N(T.DX) +
         " " + N(T.DY) + " font[" + T.FontName + "] [" + T.Text + "]";
}

template <size_t Size>
std::string DescribeValues(const std::array<double, Size>& V, size_t Count) {
  std::string s;
  for (size_t i = 0; i < Count; ++i) s += " " + N(V[i]);
  return s;
}

inline std::string DescribeSolid(const char* Name, const TJwwEntSolid& S, size_t Values) {
  return std::string(Name) + " " + DescribeHead(S) + " sx" + std::to_string(S.SxfColor) +
         DescribeValues(S.Values, Values) + " i" + std::to_string(S.IntValue);
}

/// Every entity read, in reading order, as "kind:index" and its record.
inline std::vector<std::string> Entities() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < JwcOrderCount; ++i) {
    const TJwwEntOrder o = JwcOrder[i];
    std::string s = std::to_string(o.Kind) + ":" + std::to_string(o.Index) + " ";
    const size_t k = static_cast<size_t>(o.Index);
    switch (o.Kind) {
      case KindLine: s += DescribeLine(JwcLines[k]); break;
      case KindCircle:
        s += "circle " + DescribeHead(JwcCircles[k]) + " " + N(JwcCircles[k].X) + " " +
             N(JwcCircles[k].Y) + " " + N(JwcCircles[k].R);
        break;
      case KindArc: s += "arc " + DescribeHead(JwcArcs[k]) + DescribeValues(JwcArcs[k].Values, 7); break;
      case KindText: s += DescribeText(JwcTexts[k]); break;
      case KindPoint:
        s += "point " + DescribeHead(JwcPoints[k]) + " " + N(JwcPoints[k].X) + " " + N(JwcPoints[k].Y);
        break;
      case KindPointEx: {
        const TJwwEntPointEx& p = JwcPointsEx[k];
        s += "pointex " + DescribeHead(p) + " " + N(p.X) + " " + N(p.Y) + DescribeValues(p.Values, 2) +
             " i" + std::to_string(p.IntValue);
        break;
      }
      case KindDim:
        s += "dim " + DescribeHead(JwcDims[k]) + " | " + DescribeLine(JwcDims[k].DimLine) + " | " +
             DescribeText(JwcDims[k].DimText);
        break;
      case KindBlock:
        s += "block " + DescribeHead(JwcBlocks[k]) + " " + N(JwcBlocks[k].X) + " " +
             N(JwcBlocks[k].Y) + " [" + JwcBlocks[k].Name + "]";
        break;
      case KindSolid2: s += DescribeSolid("solid2", JwcSolids2[k], 4); break;
      case KindSolid3: s += DescribeSolid("solid3", JwcSolids3[k], 6); break;
      case KindSolid4: s += DescribeSolid("solid4", JwcSolids4[k], 8); break;
      case KindSolidSc: s += DescribeSolid("sc", JwcSolidsSc[k], 7); break;
      case KindSolidSe: s += DescribeSolid("se", JwcSolidsSe[k], 7); break;
      case KindSolidSo: s += DescribeSolid("so", JwcSolidsSo[k], 8); break;
      case KindSolidSg: s += DescribeSolid("sg", JwcSolidsSg[k], 8); break;
      default: s += "?"; break;
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace frametool
