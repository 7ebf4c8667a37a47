#include "separator/FrameNames.h"

#include <algorithm>
#include <cstddef>

#include "frames/SheetFrames.h"
#include "jww/Clipping.h"
#include "jww/NameRules.h"
#include "jww/TextNumbers.h"

namespace separator {

namespace {

// The name after the prefix without bytes of 0x20 or less at either end. At
// the end only whole one-byte characters go: a lead byte keeps its partner.
std::string TrimName(std::string_view S) {
  size_t first = 0;
  while (first < S.size() && static_cast<unsigned char>(S[first]) <= 0x20) ++first;
  size_t end = first;  // end of the last character that stays
  for (size_t i = first; i < S.size();) {
    const auto b = static_cast<unsigned char>(S[i]);
    const size_t len = jww::IsMbcsLeadByte(b) ? 2 : 1;
    if (len == 2 || b > 0x20) end = std::min(i + len, S.size());
    i += len;
  }
  return std::string(S.substr(first, end - first));
}

// The part of a stored name before its repeat mark.
std::string_view RepeatBase(std::string_view Name) {
  const int p = jww::MbcsPos("~", Name);
  return p > 0 ? Name.substr(0, static_cast<size_t>(p - 1)) : Name;
}

int RepeatCount(const std::vector<TZumenWakuField>& Frames, std::string_view Name) {
  const std::string key = jww::UpperCaseLetters(Name);
  int k = 0;
  for (const TZumenWakuField& f : Frames) {
    for (int32_t i = 0; i < f.NameCount; ++i) {
      if (jww::UpperCaseLetters(RepeatBase(f.Names[i])) == key) ++k;
    }
  }
  return k;
}

}  // namespace

void ClearFrames(std::vector<TZumenWakuField>& Frames) {
  Frames.clear();
  Frames.shrink_to_fit();
}

void FindFrames(const jww::TJwwData& Drawing, int32_t NumberingDirection,
                std::vector<TZumenWakuField>& Frames) {
  ClearFrames(Frames);
  const size_t count = jww::CountedLength(Drawing.LineCount, Drawing.Lines.size());
  // Only the lines of the frame attributes are handed over, so that a large
  // drawing costs no copy of its lines.
  frames::TFrameSides sides;
  sides.AddLines(Drawing.Lines, count);
  std::vector<frames::TFrameRect> rects;
  frames::FindFrames(sides, NumberingDirection, rects);
  Frames.resize(rects.size());
  for (size_t i = 0; i < rects.size(); ++i) static_cast<frames::TFrameRect&>(Frames[i]) = rects[i];
}

bool IsNameText(const jww::TEntJwwText& Text) {
  return Text.PenColor == frames::FrameColor && static_cast<uint32_t>(Text.TextKind) % 100 == 0 &&
         jww::MbcsPos(frames::NameTextPrefix, Text.Text.View()) == 1;
}

void AssignNames(const jww::TJwwData& Drawing, std::vector<TZumenWakuField>& Frames,
                 std::vector<TRefusedNameText>* Refused) {
  if (Refused) Refused->clear();
  for (TZumenWakuField& f : Frames) {
    f.NameCount = 0;
    f.Names.fill("");
    f.NameGroups.fill(-1);
    f.NameLayers.fill("");
  }

  auto refuse = [&](size_t Text, std::string Reason) {
    if (Refused) Refused->push_back({Text, std::move(Reason)});
  };
  const size_t count = jww::CountedLength(Drawing.TextCount, Drawing.Texts.size());
  for (size_t t = 0; t < count; ++t) {
    const jww::TEntJwwText& text = Drawing.Texts[t];
    // A text that reads like a name text but lacks its colour or its kind is
    // an ordinary text of the outputs; the user meant a name all the same.
    if (jww::MbcsPos(frames::NameTextPrefix, text.Text.View()) != 1) continue;
    if (text.PenColor != frames::FrameColor) {
      refuse(t, "補助線色の文字ではないため");
      continue;
    }
    if (!IsNameText(text)) {
      refuse(t, "任意サイズの文字ではないため");
      continue;
    }
    std::string name = TrimName(text.Text.View().substr(frames::NameTextPrefix.size()));
    // The whole name is tested, so a forbidden character among the layer
    // digits refuses the text too.
    if (name.empty()) {
      refuse(t, "名前が空のため");
      continue;
    }
    if (jww::HasForbiddenNameChar(name)) {
      refuse(t, jww::ForbiddenNameCharsRule() + "があるため");
      continue;
    }

    std::string layers;
    if (const int d = jww::MbcsPos(frames::LayerListMark, name); d > 0) {
      layers = name.substr(static_cast<size_t>(d - 1) + frames::LayerListMark.size());
      name.resize(static_cast<size_t>(d - 1));
    }

    TZumenWakuField* target = nullptr;
    for (TZumenWakuField& f : Frames) {
      if (jww::ClipPoint(text.StartX, text.StartY, f.XMin, f.YMin, f.XMax, f.YMax) == 0) {
        target = &f;
        break;
      }
    }
    // Without frames the drawing as a whole is told of; a name of its own is
    // no news then.
    if (target == nullptr) {
      if (!Frames.empty()) refuse(t, "文字の始点が用紙枠の中にない（枠の線上か外にある）ため");
      continue;
    }
    if (target->NameCount >= TZumenWakuField::MaxNames) {
      refuse(t, "１つの用紙枠の名前は " + jww::IntToText(TZumenWakuField::MaxNames) + " 個までのため");
      continue;
    }

    if (const int k = RepeatCount(Frames, name); k > 0) name += "~" + jww::IntToText(k);
    const int32_t n = target->NameCount;
    target->Names[n] = name;
    target->NameGroups[n] = text.LayerGroup;
    target->NameLayers[n] = layers;
    target->NameCount = n + 1;
  }

  for (TZumenWakuField& f : Frames) {
    if (f.NameCount == 0) f.NameCount = 1;
  }
}

}  // namespace separator
