// Kalvoring's settings file (seven lines beside the program, read on every
// start, written on OK and after every completed run mode) and the numbering
// direction taken from the separator's settings.
#include "frametool/FrameToolWindow.h"
#include "frames/SheetFrames.h"
#include "jww/TextNumbers.h"
#include "vcl/Dialogs.h"
#include "vcl/Files.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace frametool {

void ClampNameSizes(double& Width, double& Height, double& Gap) {
  if (Width < 0.1) Width = 0.1;
  if (Height < 0.1) Height = 0.1;
  if (Gap < -0.09) Gap = -0.09;
  if (Width > 1000) Width = 1000;
  if (Height > 1000) Height = 1000;
  if (Gap > 1000) Gap = 1000;
}

void TForm1::LoadSettings() {
  static_cast<TFrameToolSettings&>(*this) = TFrameToolSettings();
  const std::string name = vcl::SettingsFileName();
  vcl::TTextLineReader file("");
  if (!name.empty() && vcl::FileExists(name) && file.LoadFromFile(name, vcl::MaxSettingsFileBytes)) {
    FormLeft = jww::StrToIntZero(file.ReadLine());
    FormTop = jww::StrToIntZero(file.ReadLine());
    PaperIndex = jww::StrToIntZero(file.ReadLine());
    BaseIndex = jww::StrToIntZero(file.ReadLine());
    if (!file.Eof()) {
      NameWidth = jww::StrToFloatZero(file.ReadLine());
      NameHeight = jww::StrToFloatZero(file.ReadLine());
      NameGap = jww::StrToFloatZero(file.ReadLine());
      ClampNameSizes(NameWidth, NameHeight, NameGap);
    }
  }
  if (PaperIndex < 0 || PaperIndex > 9) PaperIndex = 0;
  if (BaseIndex < 0 || BaseIndex > 8) BaseIndex = 0;
}

bool TForm1::SaveSettings() {
  const std::string name = vcl::SettingsFileName();
  if (name.empty()) {
    vcl::ConsoleMessage(vcl::SettingsNotSavedLine(name, {}), true);
    return false;
  }
  // Lines that cannot be stored whole leave the file as it was.
  const vcl::TFileResult saved = vcl::WriteTextLines(
      name, {jww::IntToText(FormLeft), jww::IntToText(FormTop), jww::IntToText(PaperIndex), jww::IntToText(BaseIndex),
             jww::FloatToText(NameWidth), jww::FloatToText(NameHeight), jww::FloatToText(NameGap)});
  if (saved) return true;
  vcl::ConsoleMessage(vcl::SettingsNotSavedLine(name, saved.Reason), true);
  return false;
}

void TForm1::LoadNumberingDirection() {
  NumberingDirection = 0;
  if (ExeDir.empty()) return;
  // The separator's own file under its fixed name, whatever this program is
  // called.
  const std::string name = ExeDir + "Brenvolt.dat";
  vcl::TTextLineReader file("");
  if (!vcl::FileExists(name) || !file.LoadFromFile(name, vcl::MaxSettingsFileBytes)) return;
  for (int i = 1; i < frames::NumberingDirectionLine && !file.Eof(); ++i) file.ReadLine();
  if (!file.Eof()) NumberingDirection = jww::StrToIntZero(file.ReadLine());
}

}  // namespace frametool
