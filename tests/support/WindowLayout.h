// The room a form's texts take in the Windows build's window and the room
// they are given, so that a test can tell every text that is drawn cut off or
// runs under the next control. Works on the form's plain state: no window is
// made.
//
// The forms use "ＭＳ ゴシック" of 13 px. Windows' own MS Gothic draws a
// two-byte character 13 px wide, the IPA Gothic that stands in for it under
// Wine 14 px; one-byte characters are 7 px in both. The wider rule counts.
// The rest is what the Windows backend draws around a text: a label is as
// wide as its text; a check box or radio button puts its text 17 px right of
// its left edge, with a focus frame of 1 px around it; a radio group's items
// fill columns of (width - 10) / columns.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Encoding.h"
#include "vcl/Forms.h"

namespace jwwtest {

inline constexpr int kTwoByteWidth = 14;
inline constexpr int kOneByteWidth = 7;

/// Pixels the Shift-JIS text Sjis takes. "&" marks the next character as the
/// access key and is not drawn ("&&" draws one).
inline int TextWidth(std::string_view Sjis) {
  int width = 0;
  for (size_t i = 0; i < Sjis.size(); ++i) {
    const auto c = static_cast<unsigned char>(Sjis[i]);
    if (c == '&') {
      if (i + 1 < Sjis.size() && Sjis[i + 1] == '&') {
        ++i;
        width += kOneByteWidth;
      }
      continue;
    }
    if (vcl::IsCp932LeadByte(c)) {
      ++i;
      width += kTwoByteWidth;
    } else {
      width += kOneByteWidth;
    }
  }
  return width;
}

constexpr int kCheckGlyph = 18;      // box, gap and focus frame of a check box or radio button
constexpr int kButtonFrame = 4;      // a push button's frame, both sides
constexpr int kBoxCaption = 16;      // a group box's caption inset, both sides
constexpr int kBoxFrame = 4;         // a group box's right frame, seen from inside
constexpr int kComboButton = 24;     // a drop-down list's arrow button and frame
constexpr int kLabelHeight = 13;     // a label's height when none is given

inline const std::string* CaptionOf(const vcl::TControl& c) {
  switch (c.Kind()) {
    case vcl::TControlKind::Label:
      return &static_cast<const vcl::TLabel&>(c).Caption;
    case vcl::TControlKind::Button:
      return &static_cast<const vcl::TButton&>(c).Caption;
    case vcl::TControlKind::CheckBox:
      return &static_cast<const vcl::TCheckBox&>(c).Caption;
    case vcl::TControlKind::RadioButton:
      return &static_cast<const vcl::TRadioButton&>(c).Caption;
    case vcl::TControlKind::RadioGroup:
      return &static_cast<const vcl::TRadioGroup&>(c).Caption;
    case vcl::TControlKind::GroupBox:
      return &static_cast<const vcl::TGroupBox&>(c).Caption;
    default:
      return nullptr;
  }
}

inline int HeightOf(const vcl::TControl& c) { return c.Height > 0 ? c.Height : kLabelHeight; }

/// The right edge of what the control draws in its parent.
inline int RightOf(const vcl::TControl& c) {
  if (c.Kind() == vcl::TControlKind::Label) return c.Left + TextWidth(static_cast<const vcl::TLabel&>(c).Caption);
  return c.Left + c.Width;
}

class TLayoutChecker {
 public:
  std::vector<std::string> Problems;

  void Check(const vcl::TWinControl& Parent, int Room, const std::string& RoomName) {
    for (const vcl::TControl* c : Parent.Controls()) {
      CheckOwnText(*c);
      // The first control to the right whose rows meet this one's.
      int limit = Room;
      std::string limitName = RoomName;
      for (const vcl::TControl* o : Parent.Controls()) {
        if (o == c || o->Left <= c->Left) continue;
        if (o->Top >= c->Top + HeightOf(*c) || c->Top >= o->Top + HeightOf(*o)) continue;
        if (o->Left < limit) {
          limit = o->Left;
          limitName = o->Name + "'s left edge";
        }
      }
      if (RightOf(*c) > limit) {
        const std::string* text = CaptionOf(*c);
        Report(*c, text ? *text : std::string(),
               "reaches " + std::to_string(RightOf(*c)) + ", past " + limitName + " at " + std::to_string(limit));
      }
      if (c->Kind() == vcl::TControlKind::GroupBox) {
        Check(static_cast<const vcl::TGroupBox&>(*c), c->Width - kBoxFrame, c->Name + "'s frame");
      }
    }
  }

 private:
  void Report(const vcl::TControl& c, const std::string& Text, const std::string& What) {
    Problems.push_back(c.Name + " \"" + vcl::SjisToUtf8Lossy(Text) + "\": " + What);
  }

  // A text inside the control's own box of Room pixels.
  void Fits(const vcl::TControl& c, const std::string& Text, int Extra, int Room) {
    const int needs = TextWidth(Text) + Extra;
    if (needs > Room) Report(c, Text, "needs " + std::to_string(needs) + " px, has " + std::to_string(Room));
  }

  void CheckOwnText(const vcl::TControl& c) {
    switch (c.Kind()) {
      case vcl::TControlKind::Button:
        Fits(c, static_cast<const vcl::TButton&>(c).Caption, kButtonFrame, c.Width);
        break;
      case vcl::TControlKind::CheckBox:
        Fits(c, static_cast<const vcl::TCheckBox&>(c).Caption, kCheckGlyph, c.Width);
        break;
      case vcl::TControlKind::RadioButton:
        Fits(c, static_cast<const vcl::TRadioButton&>(c).Caption, kCheckGlyph, c.Width);
        break;
      case vcl::TControlKind::GroupBox:
        Fits(c, static_cast<const vcl::TGroupBox&>(c).Caption, kBoxCaption, c.Width);
        break;
      case vcl::TControlKind::RadioGroup: {
        const auto& g = static_cast<const vcl::TRadioGroup&>(c);
        Fits(c, g.Caption, kBoxCaption, c.Width);
        const int columns = std::max(1, std::min<int>(g.Columns, static_cast<int>(g.Items.size())));
        for (const std::string& item : g.Items) Fits(c, item, kCheckGlyph, (c.Width - 10) / columns);
        break;
      }
      case vcl::TControlKind::ComboBox:
        for (const std::string& item : static_cast<const vcl::TComboBox&>(c).Items) {
          Fits(c, item, kComboButton, c.Width);
        }
        break;
      default:
        break;
    }
  }
};

/// Every text of Form that its window would cut off or run under another
/// control, each named with its control and the pixels; empty when all fit.
inline std::vector<std::string> ClippedTexts(const vcl::TForm& Form) {
  TLayoutChecker checker;
  checker.Check(Form, Form.ClientWidth, "the client area's right edge");
  return checker.Problems;
}

}  // namespace jwwtest
