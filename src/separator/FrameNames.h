// The paper frames of a loaded drawing with the name texts that name their
// outputs. The frames themselves come from the shared frame finder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frames/SheetFrames.h"
#include "jww/Drawing.h"

namespace separator {

/// One frame of the separator, its bounds as the frame finder gives them,
/// with the names of its outputs. Entries 0 to NameCount - 1 are meaningful;
/// the others hold "", -1 and "".
struct TZumenWakuField : frames::TFrameRect {
  static constexpr int32_t MaxNames = 16;

  int32_t NameCount = 0;
  std::array<std::string, MaxNames> Names;
  /// Layer group of each name text; -1 for none.
  std::array<int32_t, MaxNames> NameGroups{-1, -1, -1, -1, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1};
  /// Layer list of each name text; "" applies no layer filter.
  std::array<std::string, MaxNames> NameLayers;
};

/// Empties Frames.
void ClearFrames(std::vector<TZumenWakuField>& Frames);

/// Replaces Frames by the paper frames among the drawing's first LineCount
/// lines, in numbering order, without names. Lines inside block definitions
/// never form frames.
void FindFrames(const jww::TJwwData& Drawing, int32_t NumberingDirection,
                std::vector<TZumenWakuField>& Frames);

/// True for a text that has the form of a name text: colour 9, a text kind
/// (unsigned) divisible by 100 and "【名】" at byte 1. Such a text is never
/// written into an output, whether or not it was accepted as a name.
bool IsNameText(const jww::TEntJwwText& Text);

/// A text that begins with "【名】" but names no output, and why: not of the
/// name text's colour or kind, a name that cannot name a file, a start point
/// in no frame (told only when the drawing has frames), or one name too many
/// for its frame.
struct TRefusedNameText {
  size_t Text = 0;     // its index among the drawing's texts
  std::string Reason;  // "…ため"
};

/// Attaches the drawing's name texts to Frames, in text order: each goes to
/// the first frame in numbering order whose interior holds its start point,
/// at most 16 to a frame. Repeated names get "~" and their repeat count.
/// Afterwards every frame has at least one name entry; a frame without name
/// texts gets the empty name without layer filter. A name text whose name is
/// empty or holds a forbidden character names nothing; when Refused is
/// given, it lists every text that begins with "【名】" and names nothing,
/// in text order.
void AssignNames(const jww::TJwwData& Drawing, std::vector<TZumenWakuField>& Frames,
                 std::vector<TRefusedNameText>* Refused = nullptr);

}  // namespace separator
