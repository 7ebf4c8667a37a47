// Brenvolt's settings file: 17 lines beside the program, read when the window
// is first shown and written whenever it closes.
#include "jww/TextNumbers.h"
#include "separator/SeparatorWindow.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace separator {

void TForm1::LoadSettings(const std::string& FileName) {
  RadioButton1.SetChecked(false);
  RadioButton2.SetChecked(false);
  RadioButton4.SetChecked(false);
  RadioButton3.SetChecked(true);
  Edit1.SetText("");
  Separator.assign(1, '_');  // (not = "_": g++ 12 warns falsely on that)
  NameScheme = 0;
  ZeroPad = 0;
  NumberingDirection = 0;
  StartNumber = 0;
  Edit2.SetText(Separator);
  ComboBox1.SetItemIndex(NameScheme);
  RadioGroup2.SetItemIndex(ZeroPad);
  RadioGroup1.SetItemIndex(NumberingDirection);
  Edit3.SetText("0");
  CheckBox1.SetChecked(false);
  CheckBox2.SetChecked(false);
  CheckBox3.SetChecked(false);
  CheckBox4.SetChecked(false);
  Edit4.SetText("0");
  PrintAfter = false;
  DrawFFFrame = false;
  SkipEmptyNumbers = false;
  Margin = 0;
  if (FileName.empty() || !vcl::FileExists(FileName)) return;

  // A file that cannot be read leaves every value at its default.
  vcl::TTextLineReader file("");
  if (file.LoadFromFile(FileName, vcl::MaxSettingsFileBytes)) {
    MoveTo(jww::StrToIntZero(file.ReadLine()), Top);
    MoveTo(Left, jww::StrToIntZero(file.ReadLine()));
    RadioButton1.SetChecked(jww::TextToBool(file.ReadLine()));
    RadioButton2.SetChecked(jww::TextToBool(file.ReadLine()));
    RadioButton3.SetChecked(jww::TextToBool(file.ReadLine()));
    RadioButton4.SetChecked(jww::TextToBool(file.ReadLine()));
    Edit1.SetText(file.ReadLine());
    Separator = file.ReadLine();
    NameScheme = jww::StrToIntZero(file.ReadLine());
    ZeroPad = jww::StrToIntZero(file.ReadLine());
    if (!file.Eof()) {
      StartNumber = jww::StrToIntZero(file.ReadLine());
      if (StartNumber < 0) StartNumber = 0;
      if (StartNumber > 9999) StartNumber = 9999;
    }
    if (!file.Eof()) PrintAfter = jww::TextToBool(file.ReadLine());
    if (!file.Eof()) {
      DrawFFFrame = jww::TextToBool(file.ReadLine());
      SkipEmptyNumbers = jww::TextToBool(file.ReadLine());
      Margin = jww::StrToFloatZero(file.ReadLine());
    }
    if (!file.Eof()) ConfirmSaved = jww::TextToBool(file.ReadLine());
    if (!file.Eof()) NumberingDirection = jww::StrToIntZero(file.ReadLine());
  }

  if (NameScheme < 0) NameScheme = 0;
  if (NameScheme > 6) NameScheme = 6;
  if (ZeroPad < 0) ZeroPad = 0;
  if (ZeroPad > 1) ZeroPad = 1;
  if (NumberingDirection < 0) NumberingDirection = 0;
  if (NumberingDirection > 1) NumberingDirection = 1;
  int length = 0;
  Separator = jww::CopyMbcsWindow(Separator, 1, 8, length);
  if (!(Margin >= 0)) Margin = 0;
  if (Margin > 100) Margin = 100;

  Edit2.SetText(Separator);
  ComboBox1.SetItemIndex(NameScheme);
  RadioGroup2.SetItemIndex(ZeroPad);
  RadioGroup1.SetItemIndex(NumberingDirection);
  Edit3.SetText(jww::IntToText(StartNumber));
  CheckBox1.SetChecked(PrintAfter);
  CheckBox2.SetChecked(DrawFFFrame);
  CheckBox3.SetChecked(SkipEmptyNumbers);
  CheckBox4.SetChecked(ConfirmSaved);
  Edit4.SetText(jww::FloatToText(Margin));
}

bool TForm1::SaveSettings(const std::string& FileName) {
  const std::vector<std::string> lines = {
      jww::IntToText(Left),
      jww::IntToText(Top),
      jww::BoolToText(RadioButton1.Checked()),
      jww::BoolToText(RadioButton2.Checked()),
      jww::BoolToText(RadioButton3.Checked()),
      jww::BoolToText(RadioButton4.Checked()),
      Edit1.Text(),
      Separator,
      jww::IntToText(NameScheme),
      jww::IntToText(ZeroPad),
      jww::IntToText(StartNumber),
      jww::BoolToText(PrintAfter),
      jww::BoolToText(DrawFFFrame),
      jww::BoolToText(SkipEmptyNumbers),
      jww::FloatToText(Margin),
      jww::BoolToText(ConfirmSaved),
      jww::IntToText(NumberingDirection),
  };
  // A file that could not be written whole is not left behind (the writer
  // deletes it): the next start takes the defaults rather than half a file.
  // One that cannot be opened for writing at all, made read-only on purpose,
  // stays as it is.
  return vcl::WriteTextLines(FileName, lines);
}

}  // namespace separator
