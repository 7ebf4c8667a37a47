// The standard controls of a form, held as plain state. A form's code reads and
// sets them like any other object; the backend that shows them (or none) is
// told of every change a program makes and writes the user's input back into
// them. Texts are Shift-JIS.
//
// Design attributes (captions, items, sizes, roles) are plain fields, set when
// the form is built and before it is shown. Values that change while the
// program runs (texts, checks, item indexes) have setters, so that a backend
// with real windows can follow them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

/// RGB colour R + 256 G + 65536 B; clDefault leaves the platform's own.
using TColor = int32_t;
inline constexpr TColor clDefault = -1;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = -2;  // the platform's dialog colour

enum class TControlKind {
  Form,
  Label,
  Button,
  Edit,
  CheckBox,
  RadioButton,
  RadioGroup,
  ComboBox,
  GroupBox,
  StatusBar,
};

class TWinControl;

class TControl : public TObject {
 public:
  virtual TControlKind Kind() const = 0;

  /// The designer's name ("Button1").
  std::string Name;
  /// Position and size in pixels, relative to the parent's client area; 0 lets
  /// a windowing backend choose.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  /// The four at once, as a form's layout sets them.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Left = ALeft;
    Top = ATop;
    Width = AWidth;
    Height = AHeight;
  }
  /// Text colour; clDefault takes the parent's.
  TColor FontColor = clDefault;

  TWinControl* Parent() const { return ParentControl; }

  /// Backend-private data of the control (a window handle, say).
  void* Peer = nullptr;

 protected:
  TControl(TWinControl* Parent, std::string Name);
  /// Tells the backend that state the program set has changed.
  void Changed();

 private:
  TWinControl* ParentControl = nullptr;
};

/// A control that holds others: the form and the group box. Its children are
/// kept in the order they were created, which is their tab order.
class TWinControl : public TControl {
 public:
  const std::vector<TControl*>& Controls() const { return Children; }

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  std::vector<TControl*> Children;
};

class TLabel : public TControl {
 public:
  TLabel(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::Label; }
  std::string Caption;
};

class TButton : public TControl {
 public:
  TButton(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::Button; }
  std::string Caption;
  /// Enter clicks the default button (unless another button has the focus).
  bool Default = false;
  /// Esc clicks the cancel button.
  bool Cancel = false;
  TNotifyEvent OnClick;
  /// What the user's click does.
  void Click();
};

enum class TImeMode { imDontCare, imDisable };

class TEdit : public TControl {
 public:
  TEdit(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::Edit; }
  /// Most bytes the user may type; 0 for no limit. The program's own SetText
  /// is not limited.
  int MaxLength = 0;
  TImeMode ImeMode = TImeMode::imDontCare;

  const std::string& Text() const { return Value; }
  void SetText(std::string Text);
  /// What the user's typing leaves: Text cut to MaxLength bytes, a two-byte
  /// character that would not fit whole left out; then OnChange, when the
  /// text changed.
  void UserSetText(std::string Text);
  /// The user changed the text (the program's own SetText does not call it);
  /// the handler may set another text.
  TNotifyEvent OnChange;

 private:
  std::string Value;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::CheckBox; }
  std::string Caption;
  bool Checked() const { return Value; }
  void SetChecked(bool Checked);

 private:
  bool Value = false;
};

/// The radio buttons of one parent form one group: selecting one clears the
/// others; clearing one touches no other.
class TRadioButton : public TControl {
 public:
  TRadioButton(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::RadioButton; }
  std::string Caption;
  bool Checked() const { return Value; }
  void SetChecked(bool Checked);

 private:
  bool Value = false;
};

/// A framed group of radio items, one of which (or none, -1) is selected. The
/// items fill the columns one after another.
class TRadioGroup : public TControl {
 public:
  TRadioGroup(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::RadioGroup; }
  std::string Caption;
  std::vector<std::string> Items;
  int Columns = 1;
  int ItemIndex() const { return Index; }
  /// An index outside the items selects none (-1).
  void SetItemIndex(int Index);

 private:
  int Index = -1;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
 public:
  TComboBox(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::ComboBox; }
  std::vector<std::string> Items;
  /// csDropDownList: the user picks an item and cannot type.
  TComboBoxStyle Style = TComboBoxStyle::csDropDownList;
  int ItemIndex() const { return Index; }
  /// An index outside the items selects none (-1).
  void SetItemIndex(int Index);

 private:
  int Index = -1;
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* Parent, std::string Name) : TWinControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::GroupBox; }
  std::string Caption;
};

/// A status bar showing one simple text.
class TStatusBar : public TControl {
 public:
  TStatusBar(TWinControl* Parent, std::string Name) : TControl(Parent, std::move(Name)) {}
  TControlKind Kind() const override { return TControlKind::StatusBar; }
  bool SimplePanel = true;
  const std::string& SimpleText() const { return Value; }
  void SetSimpleText(std::string Text);
  /// Paints the bar now, not when the program next waits for messages.
  void Repaint();

 private:
  std::string Value;
};

}  // namespace vcl
