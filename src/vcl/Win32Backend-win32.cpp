// The Windows backend: the program, its windows and controls, the message
// loop, drops, the key state and the test hook. Dialogs, registry and shell
// are in Win32System-win32.cpp.
#include "vcl/KeyState.h"
#include "vcl/PlatformBackend.h"
#include "vcl/Win32Peers.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vcl {

namespace {

// The one window class of every form; RegisterFormClass registers it with FormProc, and
// EnsureWindow creates each form's top-level window from it.
constexpr wchar_t kFormClass[] = L"VclFormWindow";
// After SignalShown this timer fires every 200 ms; FormMessage watches the signal file on each
// tick.
constexpr UINT_PTR kSignalTimer = 1;
// Milliseconds (two minutes) after which the form closes even if the signal file is still there.
constexpr DWORD kSignalTimeout = 120000;
/// Child control identifiers start above IDOK and IDCANCEL, which the dialog
/// manager sends for Enter and Esc.
constexpr int kFirstControlId = 100;

// The forms' top-level windows and their peers: EnsureWindow adds each window once it exists, and
// FormDestroyed removes it after destroying it. The local static is built on first use.
std::map<HWND, TFormPeer*>& FormWindows() {
  static std::map<HWND, TFormPeer*> windows;
  return windows;
}

// Null for any window that is not one of our forms (a message box, for instance), so FormMessage
// gives it the default handling and DispatchOne skips the dialog manager for it.
TFormPeer* PeerOfWindow(HWND Window) {
  auto it = FormWindows().find(Window);
  return it == FormWindows().end() ? nullptr : it->second;
}

// clDefault and clBtnFace take the given system colour; any other colour is used as RGB, keeping
// only its low three bytes.
COLORREF ColorOf(TColor Color, int SystemColor) {
  if (Color == clDefault || Color == clBtnFace) return GetSysColor(SystemColor);
  return static_cast<COLORREF>(Color) & 0xFFFFFF;
}

// The buffer has room for the terminating NUL and is then cut to what was copied: a length of 5
// gives a buffer of 6, cut back to 5. A window with no text, or a failed read, gives "".
std::wstring WindowText(HWND Window) {
  const int n = GetWindowTextLengthW(Window);
  std::wstring text(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
  const int got = GetWindowTextW(Window, text.data(), n + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

// A window that already shows the text is left alone, so it sends no change notification and does
// not repaint.
void SetText(HWND Window, const std::wstring& Text) {
  if (WindowText(Window) != Text) SetWindowTextW(Window, Text.c_str());
}

// Only these kinds carry a caption; for an edit, combo box, status bar or form this gives null,
// and no caption text is set.
const std::string* CaptionOf(const TControl& Control) {
  switch (Control.Kind()) {
    case TControlKind::Label:
      return &static_cast<const TLabel&>(Control).Caption;
    case TControlKind::Button:
      return &static_cast<const TButton&>(Control).Caption;
    case TControlKind::CheckBox:
      return &static_cast<const TCheckBox&>(Control).Caption;
    case TControlKind::RadioButton:
      return &static_cast<const TRadioButton&>(Control).Caption;
    case TControlKind::RadioGroup:
      return &static_cast<const TRadioGroup&>(Control).Caption;
    case TControlKind::GroupBox:
      return &static_cast<const TGroupBox&>(Control).Caption;
    default:
      return nullptr;
  }
}

// The text colour of a control: its own, else its parents'.
TColor FontColorOf(const TControl& Control) {
  // Walks up through the parents to the first control whose colour is not clDefault. When none has
  // one, clDefault means the system's text colour is kept.
  for (const TControl* c = &Control; c; c = c->Parent()) {
    if (c->FontColor != clDefault) return c->FontColor;
  }
  return clDefault;
}

// ---- Building the window of a form ----

struct TLayout {
  // A child window's place and size in the form's client area, in pixels.
  int Left, Top, Width, Height;
};

// The control's rectangle in the form's client area: a group box's children
// are placed relative to the box.
TLayout FormRect(const TControl& Control, int DefaultWidth, int DefaultHeight) {
  // A width or height of 0 or less takes the default of the control's kind; a button with Width 0
  // gets 75.
  TLayout r{Control.Left, Control.Top, Control.Width > 0 ? Control.Width : DefaultWidth,
            Control.Height > 0 ? Control.Height : DefaultHeight};
  // Each ancestor below the form adds its offset: a control at (10, 20) inside a group box at (8,
  // 16) lands at (18, 36). The walk stops at the form because child windows are placed in its
  // client area.
  for (const TControl* p = Control.Parent(); p && p->Kind() != TControlKind::Form; p = p->Parent()) {
    r.Left += p->Left;
    r.Top += p->Top;
  }
  return r;
}

// Creates every child window of a form in a single pass from its constructor, and gives each
// control a peer owned by the form's peer.
class TWindowBuilder {
 public:
  // The form's font is selected into the window's device context so that measuring and TextHeight
  // match the font the children are given.
  explicit TWindowBuilder(TFormPeer& Peer) : Peer(Peer) {
    HDC dc = GetDC(Peer.Window);
    HGDIOBJ old = SelectObject(dc, Peer.Font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // 13 pixels stands in when the metrics give no height.
    TextHeight = tm.tmHeight > 0 ? tm.tmHeight : 13;
    // The lambda holds the device context, which is released at the end of the constructor, so
    // Measure is only usable while Build runs.
    Measure = [dc](const std::wstring& Text, int& Width, int& Height) {
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_EXPANDTABS | DT_NOCLIP);
      Width = r.right - r.left;
      Height = r.bottom - r.top;
    };
    Build(*Peer.Form);
    SelectObject(dc, old);
    ReleaseDC(Peer.Window, dc);
  }

 private:
  // Each child gets the next identifier of the form, and Peer.Children maps its window to its
  // control peer and Item: -1 for the control itself, or the index of a radio group's item. When
  // creation fails it returns null and the control has no window.
  HWND Child(TControlPeer& Control, int Item, const wchar_t* Class, const std::wstring& Text, DWORD Style,
             DWORD ExStyle, const TLayout& r) {
    const int id = NextId++;
    HWND w = CreateWindowExW(ExStyle, Class, Text.c_str(), WS_CHILD | WS_VISIBLE | Style, r.Left, r.Top, r.Width,
                             r.Height, Peer.Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleW(nullptr), nullptr);
    if (!w) return nullptr;
    // Without WM_SETFONT a child control would draw in the system font rather than the form's.
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(Peer.Font), FALSE);
    Peer.Children[w] = {&Control, Item};
    return w;
  }

  // Controls are built in the order of Parent.Controls, each group box's children right after the
  // box. The tab order and the runs in UpdateRadioTabStops follow this order.
  void Build(const TWinControl& Parent) {
    for (TControl* c : Parent.Controls()) {
      // Peer.Controls owns the control peer; the control keeps only a plain pointer to it in
      // c->Peer.
      auto peer = std::make_unique<TControlPeer>();
      peer->Owner = &Peer;
      peer->Control = c;
      c->Peer = peer.get();
      TControlPeer& p = *peer;
      Peer.Controls.push_back(std::move(peer));
      const std::string* caption = CaptionOf(*c);
      // Text Shift-JIS cannot show is converted lossily rather than refused, since a caption is
      // only for display.
      const std::wstring text = caption ? SjisToWideLossy(*caption) : std::wstring();
      // A radio button continues the group of the radio button just before it
      // under the same parent; every other control starts a group of its own.
      const bool continuesRadios = c->Kind() == TControlKind::RadioButton && PreviousRadioParent == c->Parent();
      // Three radio buttons in a row under the same parent form one group. A label between the
      // second and third makes the third begin a new one, because the label resets
      // PreviousRadioParent to null.
      const DWORD group = continuesRadios ? 0 : WS_GROUP;
      PreviousRadioParent = c->Kind() == TControlKind::RadioButton ? c->Parent() : nullptr;
      switch (c->Kind()) {
        case TControlKind::Label: {
          // Labels take the size of their text.
          TLayout r = FormRect(*c, 0, 0);
          // The measured text size replaces Width and Height; the sizes from FormRect stay only
          // when the measurement gives 0, as for an empty caption.
          int w = 0, h = 0;
          Measure(text, w, h);
          if (w > 0) r.Width = w;
          if (h > 0) r.Height = h;
          p.Window = Child(p, -1, L"STATIC", text, SS_LEFT | group, 0, r);
          break;
        }
        case TControlKind::GroupBox:
          // The box is created before its children, so it lies beneath them and comes before them
          // in tab order.
          p.Window = Child(p, -1, L"BUTTON", text, BS_GROUPBOX | group, 0, FormRect(*c, 185, 105));
          Build(static_cast<const TGroupBox&>(*c));
          break;
        case TControlKind::Button: {
          const auto& b = static_cast<const TButton&>(*c);
          p.Window = Child(p, -1, L"BUTTON", text, (b.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | group,
                           0, FormRect(*c, 75, 25));
          break;
        }
        case TControlKind::Edit: {
          const auto& e = static_cast<const TEdit&>(*c);
          p.Window = Child(p, -1, L"EDIT", SjisToWideLossy(e.Text()), ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | group,
                           WS_EX_CLIENTEDGE, FormRect(*c, 121, 21));
          // Characters are at least one byte each: the byte limit itself is
          // kept when the text changes.
          if (p.Window && e.MaxLength > 0) SendMessageW(p.Window, EM_SETLIMITTEXT, e.MaxLength, 0);
          // A null context turns the IME off for this edit, so nothing can be composed in it.
          if (p.Window && e.ImeMode == TImeMode::imDisable) ImmAssociateContextEx(p.Window, nullptr, 0);
          break;
        }
        case TControlKind::CheckBox:
          p.Window = Child(p, -1, L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP | group, 0, FormRect(*c, 97, 17));
          break;
        case TControlKind::RadioButton:
          p.Window = Child(p, -1, L"BUTTON", text, BS_AUTORADIOBUTTON | group, 0, FormRect(*c, 113, 17));
          break;
        case TControlKind::RadioGroup:
          BuildRadioGroup(p, static_cast<const TRadioGroup&>(*c), text);
          break;
        case TControlKind::ComboBox: {
          const auto& cb = static_cast<const TComboBox&>(*c);
          TLayout r = FormRect(*c, 145, 21);
          // A 21-pixel field with 3 items and a TextHeight of 13 gives a window 21 + 13 × 4 + 2 =
          // 75 high. With 20 items the list counts as 8 and the height is 21 + 13 × 9 + 2 = 140.
          const int closedHeight = r.Height;
          // The window's height includes the list that drops down.
          r.Height = closedHeight + TextHeight * static_cast<int>(std::min<size_t>(cb.Items.size(), 8) + 1) + 2;
          // A drop-down list lets the user only choose; a plain drop-down also takes typed text.
          const DWORD style = cb.Style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
          p.Window = Child(p, -1, L"COMBOBOX", L"", style | WS_VSCROLL | WS_TABSTOP | group, 0, r);
          if (p.Window) {
            for (const std::string& item : cb.Items)
              SendMessageW(p.Window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SjisToWideLossy(item).c_str()));
            // Index -1 sets the height of the closed selection field: 21 − 6 = 15 for the default
            // height. Heights of 6 or less leave the system's height.
            if (closedHeight > 6) SendMessageW(p.Window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), closedHeight - 6);
          }
          break;
        }
        case TControlKind::StatusBar:
          // The styles keep the bar where FormRect puts it, as wide as the form's client area by
          // default, rather than docked at the bottom; SB_SIMPLE makes it one part, whose text
          // ShowState sets through SB_SIMPLEID.
          p.Window = Child(p, -1, STATUSCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | group, 0,
                           FormRect(*c, Peer.Form->ClientWidth, 19));
          if (p.Window) SendMessageW(p.Window, SB_SIMPLE, TRUE, 0);
          break;
        case TControlKind::Form:
          break;
      }
    }
  }

  // The frame, then the items filling the columns one after another.
  void BuildRadioGroup(TControlPeer& p, const TRadioGroup& g, const std::wstring& Caption) {
    // For 5 items in 2 columns in a 185 × 105 box with TextHeight 13: perColumn 3, itemWidth 87,
    // inner 87, itemHeight 29, top 14. Item 3 then sits in the second column, first row, 8 + 87
    // pixels right of the box's left edge.
    const TLayout box = FormRect(g, 185, 105);
    p.Window = Child(p, -1, L"BUTTON", Caption, BS_GROUPBOX | WS_GROUP, 0, box);
    const int count = static_cast<int>(g.Items.size());
    if (count == 0) return;
    // Columns is kept between 1 and the item count, so a Columns of 0 gives one column and 4
    // columns with 2 items give two.
    const int columns = std::max(1, std::min(g.Columns, count));
    const int perColumn = (count + columns - 1) / columns;
    const int itemWidth = std::max(1, (box.Width - 10) / columns);
    // inner is at least perColumn, so itemHeight never falls below 1.
    const int inner = std::max(perColumn, box.Height - TextHeight - 5);
    const int itemHeight = inner / perColumn;
    const int top = TextHeight + 1 + (inner % perColumn) / 2;
    for (int i = 0; i < count; ++i) {
      const TLayout r{box.Left + 8 + (i / perColumn) * itemWidth, box.Top + top + (i % perColumn) * itemHeight,
                      itemWidth, itemHeight};
      // Only the first item starts a group, so the items form a group of their own, apart from
      // controls placed before the frame. Item i is recorded in Children so that ControlCommand
      // knows which item was clicked.
      HWND w = Child(p, i, L"BUTTON", SjisToWideLossy(g.Items[static_cast<size_t>(i)]),
                     BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0, r);
      p.Items.push_back(w);
    }
  }

  TFormPeer& Peer;
  // One counter covers the whole form, group box children included, so identifiers are unique
  // within a form and start above IDOK and IDCANCEL.
  int NextId = kFirstControlId;
  int TextHeight = 13;
  const TWinControl* PreviousRadioParent = nullptr;
  std::function<void(const std::wstring&, int&, int&)> Measure;
};

// Does nothing for a null window or when the bit is already as wanted.
void SetStyleBit(HWND Window, LONG_PTR Bit, bool On) {
  if (!Window) return;
  const LONG_PTR style = GetWindowLongPtrW(Window, GWL_STYLE);
  const LONG_PTR wanted = On ? (style | Bit) : (style & ~Bit);
  if (wanted != style) SetWindowLongPtrW(Window, GWL_STYLE, wanted);
}

// Tab moves into a group of radio buttons at its selected button (the first
// when none is selected); the arrow keys move within the group.
void UpdateRadioTabStops(TFormPeer& Peer) {
  // run collects the windows of the current group of radio buttons. finish gives the first one the
  // tab stop when none in the run was checked, then starts a new run.
  std::vector<HWND> run;
  bool checkedSeen = false;
  auto finish = [&] {
    if (!checkedSeen && !run.empty()) SetStyleBit(run.front(), WS_TABSTOP, true);
    run.clear();
    checkedSeen = false;
  };
  for (auto& cp : Peer.Controls) {
    TControl& c = *cp->Control;
    if (c.Kind() == TControlKind::RadioGroup) {
      finish();
      // In a radio group the selected item takes the tab stop; with no selection (index below 0)
      // the first item does.
      const int index = static_cast<TRadioGroup&>(c).ItemIndex();
      for (size_t i = 0; i < cp->Items.size(); ++i) {
        const bool on = static_cast<int>(i) == index || (index < 0 && i == 0);
        SetStyleBit(cp->Items[i], WS_TABSTOP, on);
      }
      continue;
    }
    if (c.Kind() != TControlKind::RadioButton) {
      finish();
      continue;
    }
    // The builder gives WS_GROUP to a radio button that begins a group, so the previous run ends
    // there.
    if (cp->Window && (GetWindowLongPtrW(cp->Window, GWL_STYLE) & WS_GROUP)) finish();
    // Only the first checked button of a run gets the tab stop, even when two are checked.
    const bool on = static_cast<TRadioButton&>(c).Checked() && !checkedSeen;
    SetStyleBit(cp->Window, WS_TABSTOP, on);
    checkedSeen = checkedSeen || on;
    run.push_back(cp->Window);
  }
  finish();
}

// The program's state of one control into its window.
void ShowState(TControlPeer& p) {
  TControl& c = *p.Control;
  if (!p.Window) return;
  // While Syncing is set, FormMessage ignores the notifications these changes cause, so they are
  // not taken for user input. The flag is saved and restored so that a nested call keeps the outer
  // call's value.
  const bool wasSyncing = p.Owner->Syncing;
  p.Owner->Syncing = true;
  if (const std::string* caption = CaptionOf(c)) SetText(p.Window, SjisToWideLossy(*caption));
  switch (c.Kind()) {
    case TControlKind::Edit:
      SetText(p.Window, SjisToWideLossy(static_cast<TEdit&>(c).Text()));
      break;
    case TControlKind::CheckBox:
      SendMessageW(p.Window, BM_SETCHECK, static_cast<TCheckBox&>(c).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case TControlKind::RadioButton:
      SendMessageW(p.Window, BM_SETCHECK, static_cast<TRadioButton&>(c).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      // A change in the checked button moves the tab stop, so the tab stops of the whole form are
      // worked out again.
      UpdateRadioTabStops(*p.Owner);
      break;
    case TControlKind::RadioGroup: {
      const int index = static_cast<TRadioGroup&>(c).ItemIndex();
      for (size_t i = 0; i < p.Items.size(); ++i)
        SendMessageW(p.Items[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
      UpdateRadioTabStops(*p.Owner);
      break;
    }
    case TControlKind::ComboBox:
      // An ItemIndex of -1 passed as WPARAM clears the selection.
      SendMessageW(p.Window, CB_SETCURSEL, static_cast<WPARAM>(static_cast<TComboBox&>(c).ItemIndex()), 0);
      break;
    case TControlKind::StatusBar:
      SendMessageW(p.Window, SB_SETTEXTW, SB_SIMPLEID,
                   reinterpret_cast<LPARAM>(SjisToWideLossy(static_cast<TStatusBar&>(c).SimpleText()).c_str()));
      break;
    default:
      break;
  }
  p.Owner->Syncing = wasSyncing;
}

DWORD FormStyle(const TForm& Form, DWORD& ExStyle) {
  ExStyle = 0;
  // Every form has a caption bar. A sizeable form adds a thick frame, and a dialog form gets a
  // modal frame and never gets minimize or maximize boxes.
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  switch (Form.BorderStyle) {
    case TFormBorderStyle::bsSizeable:
      style |= WS_THICKFRAME;
      break;
    case TFormBorderStyle::bsSingle:
      break;
    case TFormBorderStyle::bsDialog:
      ExStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (Form.SystemMenu) style |= WS_SYSMENU;
  if (Form.BorderStyle != TFormBorderStyle::bsDialog) {
    if (Form.MinimizeBox) style |= WS_MINIMIZEBOX;
    if (Form.MaximizeBox) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

// ---- The user's input into the program's state ----

void EditChanged(TControlPeer& p) {
  // The typed text is stored with the characters Shift-JIS lacks dropped, and the edit may cut it
  // to its limit.
  auto& edit = static_cast<TEdit&>(*p.Control);
  const std::wstring typed = WindowText(p.Window);
  edit.UserSetText(WideToSjisDropping(typed));
  // What the edit keeps (cut to its byte limit, characters Shift-JIS lacks
  // left out) is what the window shows.
  std::wstring kept;
  SjisToWide(edit.Text(), kept);
  if (kept != typed) {
    // Syncing keeps the EN_CHANGE that this SetWindowTextW sends from running EditChanged again.
    // The caret then goes to the end of the text, and the beep tells the user that input was
    // dropped.
    p.Owner->Syncing = true;
    SetWindowTextW(p.Window, kept.c_str());
    SendMessageW(p.Window, EM_SETSEL, kept.size(), kept.size());
    p.Owner->Syncing = false;
    MessageBeep(MB_OK);
  }
}

void ControlCommand(TControlPeer& p, int Item, int Code) {
  TControl& c = *p.Control;
  // For a radio group, Item chooses the window of the item clicked; for any other control Item is
  // -1 and the control's own window is used.
  HWND w = Item >= 0 ? p.Items[static_cast<size_t>(Item)] : p.Window;
  switch (c.Kind()) {
    case TControlKind::Button:
      if (Code == BN_CLICKED) static_cast<TButton&>(c).Click();
      break;
    case TControlKind::CheckBox:
      // The auto check box has already toggled itself, so its new state is read from the window.
      if (Code == BN_CLICKED) static_cast<TCheckBox&>(c).SetChecked(SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED);
      break;
    case TControlKind::RadioButton:
      // Only the button that became checked reports the change; buttons unchecked along with it do
      // not reach the program from here.
      if (Code == BN_CLICKED && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED)
        static_cast<TRadioButton&>(c).SetChecked(true);
      break;
    case TControlKind::RadioGroup:
      if (Code == BN_CLICKED && Item >= 0 && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED)
        static_cast<TRadioGroup&>(c).SetItemIndex(Item);
      break;
    case TControlKind::Edit:
      if (Code == EN_CHANGE) EditChanged(p);
      break;
    case TControlKind::ComboBox:
      if (Code == CBN_SELCHANGE)
        static_cast<TComboBox&>(c).SetItemIndex(static_cast<int>(SendMessageW(w, CB_GETCURSEL, 0, 0)));
      break;
    default:
      break;
  }
}

// The button Enter clicks: the push button with the focus, else the form's
// default button.
int DefaultButtonId(TFormPeer& Peer) {
  // Children is ordered by window handle, so when several buttons have Default set, the last in
  // that order is the fallback. A result of 0 means there is no default button.
  HWND focus = GetFocus();
  HWND fallback = nullptr;
  for (auto& [w, entry] : Peer.Children) {
    if (entry.first->Control->Kind() != TControlKind::Button) continue;
    if (w == focus) return GetDlgCtrlID(w);
    if (static_cast<TButton*>(entry.first->Control)->Default) fallback = w;
  }
  return fallback ? GetDlgCtrlID(fallback) : 0;
}

// For an edit (DLGC_HASSETSEL) the whole text is selected before it takes the focus, as the dialog
// manager does on Tab.
void FocusControl(HWND Target) {
  if (!Target) return;
  if (SendMessageW(Target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(Target, EM_SETSEL, 0, -1);
  SetFocus(Target);
}

// Focus returns to the child that had it when the form was last deactivated, while that window
// still exists; otherwise it goes to the first tab stop.
void FocusFirst(TFormPeer& Peer) {
  HWND target = Peer.LastFocus && IsWindow(Peer.LastFocus) ? Peer.LastFocus
                                                            : GetNextDlgTabItem(Peer.Window, nullptr, FALSE);
  if (target) SetFocus(target);
}

void SignalShown(TFormPeer& Peer) {
  // The hook only runs when TestHookFile gives a name. The form is redrawn and GDI flushed before
  // the file is created, so the window is fully drawn by the time the file exists.
  const std::wstring name = TestHookFile(L"VCL_TEST_SHOWN_SIGNAL");
  if (name.empty()) return;
  RedrawWindow(Peer.Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  HANDLE f = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  CloseHandle(f);
  // From here on, FormMessage checks the file every 200 ms and closes the form once the file has
  // been deleted or kSignalTimeout has passed.
  Peer.SignalFile = name;
  Peer.SignalSince = GetTickCount();
  SetTimer(Peer.Window, kSignalTimer, 200, nullptr);
}

// The test hook's drop: the paths of VCL_TEST_DROP in a drop handle made as
// the Explorer makes one, posted to the form's window.
void PostTestDrop(HWND Window) {
  // Asked with a size of 0, the call returns the size needed including the NUL, and 0 when the
  // variable is not set. The second call returns the length without it.
  const DWORD n = GetEnvironmentVariableW(L"VCL_TEST_DROP", nullptr, 0);
  if (n == 0) return;
  std::wstring paths(n, L'\0');
  paths.resize(GetEnvironmentVariableW(L"VCL_TEST_DROP", paths.data(), n));
  // The names one after another, each ended by a NUL, the list by another.
  for (wchar_t& c : paths) {
    // "a|b" becomes "a", NUL, "b"; with the two NULs appended below it reads "a", NUL, "b", NUL,
    // NUL.
    if (c == L'|') c = L'\0';
  }
  paths.append(2, L'\0');
  // The DROPFILES header comes first and the wide names follow right after it; pFiles is their
  // offset from the start of the block.
  const size_t bytes = sizeof(DROPFILES) + paths.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  if (!memory) return;
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(paths.begin(), paths.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  // When the post fails the block is freed here; once posted, it is freed through DragFinish by
  // the drop's receiver.
  if (!PostMessageW(Window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) GlobalFree(memory);
}

// An exception of a handler must not pass through the system's frames
// between the message loop and the window procedure: it is kept here and
// thrown again once the message has been handled (DispatchOne).
std::exception_ptr PendingException;

LRESULT FormMessage(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // A dead form's window, or a window not in the map (such as during its creation), gets only the
  // default handling.
  TFormPeer* peer = PeerOfWindow(Window);
  if (!peer || peer->Dead) return DefWindowProcW(Window, Msg, WParam, LParam);
  TForm& form = *peer->Form;
  switch (Msg) {
    case WM_CLOSE:
      // Closing goes through the form's own Close instead of DefWindowProc, which would destroy
      // the window.
      form.Close();
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(WParam);
      const int code = HIWORD(WParam);
      // A notification from one of our children goes to its control, unless ShowState or
      // EditChanged caused it. A command with no child of ours behind it and the ID IDCANCEL or
      // IDOK is the dialog manager's Esc or Enter, passed to the form as that key.
      auto it = peer->Children.find(reinterpret_cast<HWND>(LParam));
      if (it != peer->Children.end()) {
        if (!peer->Syncing) ControlCommand(*it->second.first, it->second.second, code);
      } else if (id == IDCANCEL) {
        form.DialogKey(VK_ESCAPE);
      } else if (id == IDOK) {
        form.DialogKey(VK_RETURN);
      }
      return 0;
    }
    case DM_GETDEFID: {
      const int id = DefaultButtonId(*peer);
      // This is the reply the dialog manager expects for a default button. With 0, Enter sends
      // IDOK, which reaches the form as VK_RETURN.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_NEXTDLGCTL: {
      // A nonzero LOWORD of LParam means WParam is the window to focus; otherwise a nonzero WParam
      // means the previous tab stop rather than the next.
      HWND target = LOWORD(LParam) ? reinterpret_cast<HWND>(WParam)
                                   : GetNextDlgTabItem(Window, GetFocus(), WParam != 0 ? TRUE : FALSE);
      FocusControl(target);
      return 0;
    }
    case WM_ACTIVATE:
      // On deactivation the focused child is remembered. On activation while not minimized (HIWORD
      // 0) it gets the focus back. Returning 0 keeps the default handling from putting the focus
      // elsewhere.
      if (LOWORD(WParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Window, focus)) peer->LastFocus = focus;
      } else if (!HIWORD(WParam)) {
        FocusFirst(*peer);
      }
      return 0;
    case WM_SETFOCUS:
      FocusFirst(*peer);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(WParam);
      auto it = peer->Children.find(reinterpret_cast<HWND>(LParam));
      if (it != peer->Children.end()) {
        // Labels, buttons and boxes take the text colour of their control or of its parents, and
        // the form's background, so they match the form's colour.
        const TColor color = FontColorOf(*it->second.first->Control);
        if (color != clDefault) SetTextColor(dc, ColorOf(color, COLOR_BTNTEXT));
      }
      SetBkColor(dc, peer->BackgroundColor);
      return reinterpret_cast<LRESULT>(peer->Background);
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(Window, &r);
      FillRect(reinterpret_cast<HDC>(WParam), &r, peer->Background);
      // 1 tells the system that the background has been erased.
      return 1;
    }
    case WM_MOVE:
      // A minimized window's rectangle is not where it will be restored, so only a normal window's
      // position is copied into the form. The message still goes on to DefWindowProc.
      if (!IsIconic(Window)) {
        RECT r;
        if (GetWindowRect(Window, &r)) {
          form.Left = r.left;
          form.Top = r.top;
        }
      }
      break;
    case WM_DROPFILES:
      // The handle is taken by BeginDrop, which also finishes it.
      peer->Backend->BeginDrop(form, static_cast<uintptr_t>(WParam));
      return 0;
    case WM_TIMER:
      if (WParam == kSignalTimer && !peer->SignalFile.empty()) {
        if (GetFileAttributesW(peer->SignalFile.c_str()) == INVALID_FILE_ATTRIBUTES ||
            GetTickCount() - peer->SignalSince > kSignalTimeout) {
          // The timer and the file name are cleared first, so the close is posted only once.
          KillTimer(Window, kSignalTimer);
          peer->SignalFile.clear();
          PostMessageW(Window, WM_CLOSE, 0, 0);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

LRESULT CALLBACK FormProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // An exception must not cross the system's frames, so the first one is kept for ThrowPending;
  // any later one before then is dropped, and the message counts as handled with 0.
  try {
    return FormMessage(Window, Msg, WParam, LParam);
  } catch (...) {
    if (!PendingException) PendingException = std::current_exception();
    return 0;
  }
}

void ThrowPending() {
  // The exception is cleared before it is thrown again, so each is thrown only once.
  if (PendingException) std::rethrow_exception(std::exchange(PendingException, nullptr));
}

bool RegisterFormClass() {
  static bool registered = false;
  // When registration fails, registered stays false and the next call tries again; EnsureWindow
  // then creates no window.
  if (registered) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = kFormClass;
  registered = RegisterClassExW(&wc) != 0;
  return registered;
}

// Hands one message to the dialog manager of our window it belongs to (Tab,
// arrows, Enter, Esc, mnemonics), else dispatches it.
void DispatchOne(MSG& m) {
  // A message for a child control belongs to the form at its root, whose dialog manager handles
  // Tab, the arrows, Enter and Esc. A message the dialog manager took was dispatched inside it, so
  // a pending exception is still thrown here.
  HWND top = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
  if (top) {
    TFormPeer* peer = PeerOfWindow(top);
    if (peer && !peer->Dead && IsDialogMessageW(top, &m)) {
      ThrowPending();
      return;
    }
  }
  TranslateMessage(&m);
  DispatchMessageW(&m);
  ThrowPending();
}

}  // namespace

// Null for a null form, or for a form with no window yet or whose window was destroyed.
TFormPeer* PeerOf(TForm* Form) { return Form ? static_cast<TFormPeer*>(Form->Peer) : nullptr; }

HWND WindowOf(TForm* Form) {
  TFormPeer* p = PeerOf(Form);
  return p ? p->Window : nullptr;
}

TWin32Backend::TWin32Backend() {
  // A truncated result fills the buffer, so the buffer doubles: 260, 520, 1040 and so on up to
  // 33280. If it is still too small at that size, the path counts as unknown.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) {
      path.clear();
      break;
    }
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) {
      path.clear();
      break;
    }
    path.resize(path.size() * 2);
  }
  // A path with no Shift-JIS form leaves ExePath empty.
  if (!WideToSjis(path, ExePath)) ExePath.clear();

  int argc = 0;
  if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
    // argv[0] is the program and is skipped. Args and WideArgs stay in step index by index; an
    // argument with no Shift-JIS form becomes "" in Args, while WideArgs keeps it for
    // ArgumentRefused.
    for (int i = 1; i < argc; ++i) {
      std::string arg;
      Args.push_back(WideToSjis(argv[i], arg) ? arg : std::string());
      WideArgs.push_back(argv[i]);
    }
    LocalFree(argv);
  }
}

TWin32Backend::~TWin32Backend() = default;

std::string TWin32Backend::ProgramFilePath() { return ExePath; }

std::vector<std::string> TWin32Backend::Arguments() { return Args; }

TFormPeer& TWin32Backend::EnsureWindow(TForm& Form) {
  // A form has one peer, made on its first need (shown, or drops accepted) and deleted in
  // FormDestroyed.
  if (TFormPeer* existing = PeerOf(&Form)) return *existing;
  auto* peer = new TFormPeer;
  peer->Backend = this;
  peer->Form = &Form;
  Form.Peer = peer;

  if (Form.FontHeight > 0 && !Form.FontName.empty()) {
    // The negative height asks for that character height in pixels. OwnFont is set only for a font
    // made here, so the stock font put in below is never deleted.
    peer->Font = CreateFontW(-Form.FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             static_cast<BYTE>(Form.FontCharset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, SjisToWideLossy(Form.FontName).c_str());
    peer->OwnFont = peer->Font != nullptr;
  }
  if (!peer->Font) peer->Font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  peer->BackgroundColor = ColorOf(Form.Color, COLOR_BTNFACE);
  // The system brush for the default colours is not owned; a solid brush made for any other colour
  // is, and FormDestroyed deletes it.
  if (Form.Color == clBtnFace || Form.Color == clDefault) {
    peer->Background = GetSysColorBrush(COLOR_BTNFACE);
  } else {
    peer->Background = CreateSolidBrush(peer->BackgroundColor);
    peer->OwnBackground = true;
  }

  DWORD exStyle = 0;
  const DWORD style = FormStyle(Form, exStyle);
  RECT r{0, 0, Form.ClientWidth, Form.ClientHeight};
  // The client size becomes the size of the whole window: the frame and caption are added to
  // ClientWidth and ClientHeight.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  if (RegisterFormClass()) {
    peer->Window = CreateWindowExW(exStyle, kFormClass, SjisToWideLossy(Form.Caption).c_str(), style, Form.Left,
                                   Form.Top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  }
  if (peer->Window) {
    // Messages sent during CreateWindowExW came before this entry existed, and FormMessage passed
    // them to DefWindowProc.
    FormWindows()[peer->Window] = peer;
    SendMessageW(peer->Window, WM_SETFONT, reinterpret_cast<WPARAM>(peer->Font), FALSE);
    TWindowBuilder build(*peer);
    // The children show the program's state only after they have all been built, and the radio tab
    // stops come last because they depend on the checks.
    for (auto& c : peer->Controls) ShowState(*c);
    UpdateRadioTabStops(*peer);
  }
  return *peer;
}

void TWin32Backend::FormShown(TForm& Form) {
  TFormPeer& peer = EnsureWindow(Form);
  if (!peer.Window) return;
  // Only the first showing of the main form runs the test hook, and not while a signal file is
  // still being watched.
  const bool firstTime = !IsWindowVisible(peer.Window);
  // A minimized form is shown without being activated, and it neither takes the foreground nor
  // moves the focus.
  ShowWindow(peer.Window, Form.WindowState() == TWindowState::wsMinimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  UpdateWindow(peer.Window);
  if (Form.WindowState() != TWindowState::wsMinimized) {
    SetForegroundWindow(peer.Window);
    FocusFirst(peer);
  }
  if (firstTime && Application().MainForm() == &Form && peer.SignalFile.empty()) {
    SignalShown(peer);
    PostTestDrop(peer.Window);
  }
}

void TWin32Backend::FormClosed(TForm& Form) {
  // The window is only hidden here; it stays until FormDestroyed, so the form can be shown again.
  if (HWND w = WindowOf(&Form)) ShowWindow(w, SW_HIDE);
}

void TWin32Backend::FormDestroyed(TForm& Form) {
  TFormPeer* peer = PeerOf(&Form);
  if (!peer) return;
  // The controls are gone already; only our own windows and objects remain.
  peer->Dead = true;
  // Dead is set before DestroyWindow, and the map entry is removed after it, so messages sent
  // while the window is destroyed find the peer but get only the default handling.
  Form.Peer = nullptr;
  if (peer->Window) {
    DestroyWindow(peer->Window);
    FormWindows().erase(peer->Window);
  }
  if (peer->OwnFont) DeleteObject(peer->Font);
  if (peer->OwnBackground) DeleteObject(peer->Background);
  delete peer;
}

void TWin32Backend::StateChanged(TControl& Control) {
  if (Control.Kind() == TControlKind::Form) {
    auto& form = static_cast<TForm&>(Control);
    TFormPeer* peer = PeerOf(&form);
    // A form with no window yet takes its caption, position and state when EnsureWindow creates
    // it.
    if (!peer || !peer->Window) return;
    SetText(peer->Window, SjisToWideLossy(form.Caption));
    if (!IsIconic(peer->Window)) {
      RECT r;
      GetWindowRect(peer->Window, &r);
      // The window moves only when it is elsewhere; moving it sends WM_MOVE, which writes the same
      // position back.
      if (r.left != form.Left || r.top != form.Top)
        SetWindowPos(peer->Window, nullptr, form.Left, form.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The window state follows the form only while the window is visible; FormShown applies it
    // when showing.
    if (IsWindowVisible(peer->Window)) {
      const bool minimized = IsIconic(peer->Window) != 0;
      if (form.WindowState() == TWindowState::wsMinimized && !minimized) ShowWindow(peer->Window, SW_MINIMIZE);
      if (form.WindowState() == TWindowState::wsNormal && minimized) ShowWindow(peer->Window, SW_RESTORE);
    }
    return;
  }
  // The status text also goes to Report, which EndRun shows in its box.
  if (Control.Kind() == TControlKind::StatusBar) Report.Status(static_cast<TStatusBar&>(Control).SimpleText());
  if (auto* p = static_cast<TControlPeer*>(Control.Peer)) ShowState(*p);
}

void TWin32Backend::Repaint(TControl& Control) {
  auto* p = static_cast<TControlPeer*>(Control.Peer);
  if (p && p->Window) RedrawWindow(p->Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// GetMessageW gives 0 for WM_QUIT and -1 on failure; either ends the application.
void TWin32Backend::RunMessageLoop(TApplication& App) {
  while (!App.Terminated()) {
    MSG m;
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      App.Terminate();
      break;
    }
    DispatchOne(m);
  }
}

void TWin32Backend::ProcessMessages(TApplication& App) {
  MSG m;
  // Handles only the messages already waiting and does not wait for more.
  while (!App.Terminated() && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      App.Terminate();
      break;
    }
    DispatchOne(m);
  }
}

void TWin32Backend::DragAcceptFiles(TForm& Form, bool Accept) {
  // The window is made on demand, so drops can be accepted before the form is first shown.
  TFormPeer& peer = EnsureWindow(Form);
  if (peer.Window) ::DragAcceptFiles(peer.Window, Accept ? TRUE : FALSE);
}

void TWin32Backend::BeginDrop(TForm& Form, uintptr_t Drop) {
  ::HDROP h = reinterpret_cast<::HDROP>(Drop);
  std::vector<std::string> names;
  // Index 0xFFFFFFFF asks for the number of names. Each name's length is asked first, and the
  // buffer gets room for its NUL.
  const UINT count = DragQueryFileW(h, 0xFFFFFFFFu, nullptr, 0);
  // At most 100000 names are read from one drop.
  for (UINT i = 0; i < count && i < 100000; ++i) {
    const UINT length = DragQueryFileW(h, i, nullptr, 0);
    std::wstring name(static_cast<size_t>(length) + 1, L'\0');
    const UINT got = DragQueryFileW(h, i, name.data(), length + 1);
    name.resize(got);
    std::string sjis;
    // A name Shift-JIS cannot hold is no file the program could open.
    names.push_back(WideToSjis(name, sjis) ? sjis : std::string());
  }
  // A name that became "" keeps its place, so the list has as many entries as the drop.
  Drops[Drop] = std::move(names);
  TMessage m;
  m.Msg = WM_DROPFILES;
  m.WParam = Drop;
  // DropDepth counts the drops being handled, so that a drop arriving while another's handler runs
  // (through ProcessMessages) is told apart. On an exception the count is restored and the run is
  // not ended.
  ++DropDepth;
  try {
    Form.Dispatch(m);
  } catch (...) {
    --DropDepth;
    throw;
  }
  --DropDepth;
  // A form that did not take the drop still lets it go.
  if (Drops.count(Drop)) DragFinish(Drop);
  // The drop's run has ended, unless this one came while another ran.
  if (DropDepth == 0) EndRun(false);
}

const std::vector<std::string>* TWin32Backend::DroppedFiles(HDROP Drop) {
  // Null for a handle that was never given or has already been finished.
  auto it = Drops.find(Drop);
  return it == Drops.end() ? nullptr : &it->second;
}

void TWin32Backend::DragFinish(HDROP Drop) {
  auto it = Drops.find(Drop);
  if (it == Drops.end()) return;
  // The entry goes before the handle is freed, so a second DragFinish on the same handle does
  // nothing.
  Drops.erase(it);
  ::DragFinish(reinterpret_cast<::HDROP>(Drop));
}

// The high bit of GetAsyncKeyState is set while the key is down at the time of the call.
bool TWin32Backend::KeyDown(int VirtualKey) { return (::GetAsyncKeyState(VirtualKey) & 0x8000) != 0; }

void* TWin32Backend::OwnerWindow(TForm* Preferred) {
  // The preferred form, then the active window if it is one of our forms, then the main form; only
  // a visible window qualifies, else null.
  if (HWND w = WindowOf(Preferred); w && IsWindowVisible(w)) return w;
  HWND active = GetActiveWindow();
  if (active && PeerOfWindow(active) && IsWindowVisible(active)) return active;
  if (HWND w = WindowOf(Application().MainForm()); w && IsWindowVisible(w)) return w;
  return nullptr;
}

void TWin32Backend::ConsoleMessage(const std::string& Text, bool Problem) {
  // Information is what the window shows.
  if (Problem) Report.Problem(Text);
}

void TWin32Backend::ArgumentRefused(int Index, const std::string& Reason) {
  // Index counts from 1 over Args; any index outside them is passed over.
  if (Index < 1 || static_cast<size_t>(Index) > Args.size()) return;
  const size_t i = static_cast<size_t>(Index) - 1;
  // The argument as typed; one Shift-JIS cannot hold is no name the program
  // could use, whatever the program's reason.
  const bool named = !Args[i].empty() || WideArgs[i].empty();
  Report.Problem((named ? Args[i] : WideToSjisLossy(WideArgs[i])) + "：" + (named ? Reason : ArgumentNotSjisReason));
}

int TWin32Backend::ExitCode(int Status) {
  // The failure shows only in the text of the box; the exit code is 0 whatever Status is.
  EndRun(Status != esSuccess);
  return 0;
}

void TWin32Backend::EndRun(bool Failed) {
  const std::string text = Report.BoxText(Failed);
  const bool problems = Report.HasProblems();
  // The report is cleared before the box is shown, so the next run starts empty; with no text, no
  // box is shown.
  Report.Clear();
  if (text.empty()) return;
  // A box owned by a hidden or minimized window would be hidden with it.
  HWND owner = WindowOf(Application().MainForm());
  if (owner && (!IsWindowVisible(owner) || IsIconic(owner))) owner = nullptr;
  // Without an owner the box is task-modal, so every window of the thread waits for it.
  const UINT flags = MB_OK | (problems ? MB_ICONWARNING : MB_ICONINFORMATION) | MB_SETFOREGROUND | MB_TOPMOST |
                     (owner ? 0 : MB_TASKMODAL);
  ShowMessageBox(owner, text, Application().Title, flags);
}

void InstallPlatformBackend(int, char**) {
  static TWin32Backend* backend = nullptr;
  // The backend is made once for the process; later calls install that same one again.
  if (!backend) {
    // The bar classes supply the status bar window class that TWindowBuilder uses.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    // The file dialog and the shell's folders want the thread in a COM
    // apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    backend = new TWin32Backend();
  }
  SetBackend(backend);
}

}  // namespace vcl
