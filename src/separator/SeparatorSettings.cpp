// Brenvolt's settings file: one option a line beside the program, read when
// the window is first shown and written whenever it closes.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "jww/TextNumbers.h"
#include "separator/SeparatorSettings.h"
#include "separator/SeparatorWindow.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace separator {

void TForm1::LoadSettings(const std::string& FileName) {
  // Every option starts from its default, on every call: a file that ends
  // early leaves the options of the lines it lacks at their defaults, never at
  // the values of a file read before (a window shown again reads it again).
  static_cast<TRunOptions&>(*this) = TRunOptions();
  RadioButton1.SetChecked(false);
  RadioButton2.SetChecked(false);
  RadioButton4.SetChecked(false);
  RadioButton3.SetChecked(true);
  Edit1.SetText("");

  // A file that cannot be read leaves every value at its default. The first
  // ten lines are read whatever the file holds ("" where it ends before);
  // each later one, or group of them, only when the file reaches it, so that
  // a file of an older version leaves the newer options at their defaults.
  vcl::TTextLineReader file("");
  const bool exists = !FileName.empty() && vcl::FileExists(FileName);
  if (exists && file.LoadFromFile(FileName, vcl::MaxSettingsFileBytes)) {
    std::array<std::string, SettingsLineCount + 1> line;
    std::array<bool, SettingsLineCount + 1> present{};
    for (int k = 1; k <= SettingsLineCount; ++k) {
      present[k] = !file.Eof();
      line[k] = file.ReadLine();
    }
    MoveTo(jww::StrToIntZero(line[LineFormLeft]), Top);
    MoveTo(Left, jww::StrToIntZero(line[LineFormTop]));
    RadioButton1.SetChecked(jww::TextToBool(line[LineSaveToDesktop]));
    RadioButton2.SetChecked(jww::TextToBool(line[LineSaveToDocuments]));
    RadioButton3.SetChecked(jww::TextToBool(line[LineSaveToSourceFolder]));
    RadioButton4.SetChecked(jww::TextToBool(line[LineSaveToFolder]));
    Edit1.SetText(line[LineSaveFolder]);
    Separator = line[LineSeparator];
    NameScheme = jww::StrToIntZero(line[LineNameScheme]);
    ZeroPad = jww::StrToIntZero(line[LineZeroPad]);
    if (present[LineStartNumber]) StartNumber = LimitStartNumber(jww::StrToIntZero(line[LineStartNumber]));
    if (present[LinePrintAfter]) PrintAfter = jww::TextToBool(line[LinePrintAfter]);
    if (present[LineDrawFFFrame]) {
      DrawFFFrame = jww::TextToBool(line[LineDrawFFFrame]);
      SkipEmptyNumbers = jww::TextToBool(line[LineSkipEmptyNumbers]);
      Margin = jww::StrToFloatZero(line[LineMargin]);
    }
    if (present[LineConfirmSaved]) ConfirmSaved = jww::TextToBool(line[LineConfirmSaved]);
    if (present[LineNumberingDirection]) NumberingDirection = jww::StrToIntZero(line[LineNumberingDirection]);
  }

  NameScheme = std::clamp(NameScheme, 0, NameSchemeCount - 1);
  ZeroPad = std::clamp(ZeroPad, 0, 1);
  NumberingDirection = std::clamp(NumberingDirection, 0, 1);
  int length = 0;
  Separator = jww::CopyMbcsWindow(Separator, 1, MaxSeparatorBytes, length);
  // A separator no output name can hold would refuse or rename every output
  // of every run, and be saved back each time: the default takes its place,
  // said this once (the file is saved with the default).
  if (const std::string refusal = SeparatorRefusal(Separator); !refusal.empty()) {
    const std::string byDefault = TRunOptions().Separator;
    vcl::ConsoleMessage(
        FileName + "：区切り文字「" + Separator + "」：" + refusal + "、既定の「" + byDefault + "」にします", true);
    Separator = byDefault;
  }
  Margin = LimitMargin(Margin);

  ShowSeparator(Separator);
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

vcl::TFileResult TForm1::SaveSettings(const std::string& FileName) {
  std::vector<std::string> lines(SettingsLineCount);
  auto put = [&](TSettingsLine Line, std::string Value) { lines[Line - 1] = std::move(Value); };
  put(LineFormLeft, jww::IntToText(Left));
  put(LineFormTop, jww::IntToText(Top));
  put(LineSaveToDesktop, jww::BoolToText(RadioButton1.Checked()));
  put(LineSaveToDocuments, jww::BoolToText(RadioButton2.Checked()));
  put(LineSaveToSourceFolder, jww::BoolToText(RadioButton3.Checked()));
  put(LineSaveToFolder, jww::BoolToText(RadioButton4.Checked()));
  put(LineSaveFolder, Edit1.Text());
  put(LineSeparator, Separator);
  put(LineNameScheme, jww::IntToText(NameScheme));
  put(LineZeroPad, jww::IntToText(ZeroPad));
  put(LineStartNumber, jww::IntToText(StartNumber));
  put(LinePrintAfter, jww::BoolToText(PrintAfter));
  put(LineDrawFFFrame, jww::BoolToText(DrawFFFrame));
  put(LineSkipEmptyNumbers, jww::BoolToText(SkipEmptyNumbers));
  put(LineMargin, jww::FloatToText(Margin));
  put(LineConfirmSaved, jww::BoolToText(ConfirmSaved));
  put(LineNumberingDirection, jww::IntToText(NumberingDirection));
  // Lines that cannot be stored whole never replace the file: the user's
  // folder and naming scheme stay for the next start.
  return vcl::WriteTextLines(FileName, lines);
}

}  // namespace separator
