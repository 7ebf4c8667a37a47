/*
 * Stores each program-set value and reports the control to the current backend, if there is one,
 * through Changed. The constructor adds each control to its parent's child list. The user's typing
 * goes through UserSetText instead, which cuts the text to MaxLength and raises OnChange rather
 * than Changed.
 */
#include "vcl/Controls.h"

#include "vcl/Backend.h"
#include "vcl/Encoding.h"

namespace vcl {

TControl::TControl(TWinControl* Parent, std::string ControlName) : Name(std::move(ControlName)), ParentControl(Parent) {
  // Appending here gives Controls() its creation order.
  if (Parent) Parent->Children.push_back(this);
}

void TControl::Changed() {
  if (TBackend* b = CurrentBackend()) b->StateChanged(*this);
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TEdit::SetText(std::string Text) {
  Value = std::move(Text);
  Changed();
}

void TEdit::UserSetText(std::string Text) {
  if (MaxLength > 0 && Text.size() > static_cast<size_t>(MaxLength)) {
    size_t keep = 0;
    for (size_t i = 0; i < Text.size();) {
      const unsigned char b = static_cast<unsigned char>(Text[i]);
      const size_t n = IsCp932LeadByte(b) ? 2 : 1;
      // The cut never splits a Shift-JIS pair: with MaxLength 3 and a lead byte at index 2, 2 + 2
      // > 3 stops the loop with keep = 2.
      if (i + n > static_cast<size_t>(MaxLength)) break;
      i += n;
      keep = i;
    }
    Text.resize(keep);
  }
  // Text equal to the current value, after the cut, raises no OnChange.
  if (Text == Value) return;
  Value = std::move(Text);
  if (OnChange) OnChange(this);
}

void TCheckBox::SetChecked(bool Checked) {
  Value = Checked;
  Changed();
}

void TRadioButton::SetChecked(bool Checked) {
  Value = Checked;
  if (Checked && Parent()) {
    for (TControl* c : Parent()->Controls()) {
      if (c != this && c->Kind() == TControlKind::RadioButton) {
        auto* other = static_cast<TRadioButton*>(c);
        // Only buttons that were checked are cleared and reported.
        if (other->Value) {
          other->Value = false;
          other->Changed();
        }
      }
    }
  }
  Changed();
}

void TRadioGroup::SetItemIndex(int NewIndex) {
  // Any index outside the items, such as 3 with three items, becomes -1.
  Index = NewIndex >= 0 && static_cast<size_t>(NewIndex) < Items.size() ? NewIndex : -1;
  Changed();
}

void TComboBox::SetItemIndex(int NewIndex) {
  Index = NewIndex >= 0 && static_cast<size_t>(NewIndex) < Items.size() ? NewIndex : -1;
  Changed();
}

void TStatusBar::SetSimpleText(std::string Text) {
  Value = std::move(Text);
  Changed();
}

void TStatusBar::Repaint() {
  if (TBackend* b = CurrentBackend()) b->Repaint(*this);
}

}  // namespace vcl
