// Kalvoring's window: its controls, the start of every call and the close
// that hands the commands back to Jw_cad.
#include "frametool/FrameToolWindow.h"

#include "frametool/ExchangeFile.h"
#include "frames/SheetFrames.h"
#include "jww/NameRules.h"
#include "jww/TextNumbers.h"
#include "vcl/Dialogs.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace frametool {

TForm1::TForm1()
    : vcl::TForm("Form1"),
      Button1(this, "Button1"),
      Button2(this, "Button2"),
      Label1(this, "Label1"),
      Label2(this, "Label2"),
      ComboBox1(this, "ComboBox1"),
      RadioGroup1(this, "RadioGroup1"),
      Label3(this, "Label3"),
      Label4(this, "Label4"),
      Label5(this, "Label5"),
      Label6(this, "Label6"),
      GroupBox1(this, "GroupBox1"),
      Label9(&GroupBox1, "Label9"),
      Label10(&GroupBox1, "Label10"),
      Label12(&GroupBox1, "Label12"),
      Label7(&GroupBox1, "Label7"),
      Label8(&GroupBox1, "Label8"),
      Edit1(&GroupBox1, "Edit1"),
      Label11(&GroupBox1, "Label11"),
      Edit2(&GroupBox1, "Edit2"),
      Label13(&GroupBox1, "Label13"),
      Edit3(&GroupBox1, "Edit3"),
      Label14(&GroupBox1, "Label14"),
      Label15(&GroupBox1, "Label15"),
      Label16(&GroupBox1, "Label16"),
      Label17(this, "Label17") {
  Caption = "カルヴォリング　Ver.1.7";
  Color = vcl::clWhite;
  FontName = "ＭＳ ゴシック";
  FontHeight = 13;
  FontCharset = vcl::SHIFTJIS_CHARSET;
  BorderStyle = vcl::TFormBorderStyle::bsSingle;
  SystemMenu = true;
  MinimizeBox = true;
  MaximizeBox = false;
  ClientWidth = 446;
  ClientHeight = 377;
  Scaled = false;
  Left = 196;
  Top = 104;

  Label1.Caption = "作図する用紙枠は、" + std::string(frames::FrameAttributeNames) + "固定とします。";
  Label1.SetBounds(8, 4, 432, 13);
  Label3.Caption = "用紙枠は書込レイヤグループ・書込レイヤに作図します。";
  Label3.SetBounds(8, 24, 432, 13);
  Label2.Caption = "用紙サイズ：";
  Label2.SetBounds(8, 52, 84, 13);
  for (const char* p : PaperNames) ComboBox1.Items.push_back(p);
  ComboBox1.Style = vcl::TComboBoxStyle::csDropDownList;
  ComboBox1.SetBounds(96, 48, 145, 21);
  RadioGroup1.Caption = "配置基準";
  for (const char* b : BaseNames) RadioGroup1.Items.push_back(b);
  RadioGroup1.Columns = 3;
  RadioGroup1.SetBounds(8, 72, 233, 73);
  Button1.Caption = "OK(&Y)";
  Button1.Default = true;
  Button1.SetBounds(320, 88, 121, 25);
  Button2.Caption = "キャンセル(&N)";
  Button2.Cancel = true;
  Button2.SetBounds(320, 120, 121, 25);
  Label4.Caption = "※並べて作図する用紙枠の間隔は1mmです。枚数を指定しない場合";
  Label4.FontColor = vcl::clRed;
  Label4.SetBounds(0, 152, 446, 13);
  Label5.Caption = "（設定した用紙サイズ）、枠は用紙より1mm小さくなります。";
  Label5.FontColor = vcl::clRed;
  Label5.SetBounds(8, 168, 438, 13);
  Label6.Caption = "※用紙枠の線上にある要素は、枠内とはみなしません。";
  Label6.FontColor = vcl::clRed;
  Label6.SetBounds(0, 184, 446, 13);
  Label17.Caption = "※番号チェックの後は、Jw_cadの「戻る」で番号を消してください。";
  Label17.FontColor = vcl::clMaroon;
  Label17.SetBounds(0, 200, 446, 13);
  GroupBox1.Caption = "ファイル名文字";
  GroupBox1.SetBounds(8, 216, 433, 153);
  Label9.Caption = "ファイル名文字は、補助線色（色9）の任意サイズの文字で";
  Label9.SetBounds(8, 16, 420, 13);
  Label10.Caption = "「" + std::string(frames::NameTextPrefix) + "ファイル名」と書き、文字の左下点を枠内に置きます。";
  Label10.SetBounds(8, 32, 420, 13);
  Label12.Caption = std::string("ファイル名に ") + std::string(jww::ForbiddenNameChars) + " と空白は使えません。";
  Label12.SetBounds(8, 48, 420, 13);
  Label7.Caption = "ファイル名の部分が、ブレンボルトでバラした図面の名前です。";
  Label7.SetBounds(8, 64, 420, 13);
  Label8.Caption = "文字の幅：";
  Label8.SetBounds(16, 88, 70, 13);
  Edit1.SetBounds(88, 84, 57, 21);
  Label11.Caption = "高さ：";
  Label11.SetBounds(152, 88, 44, 13);
  Edit2.SetBounds(200, 84, 57, 21);
  Label13.Caption = "間隔：";
  Label13.SetBounds(264, 88, 44, 13);
  Edit3.SetBounds(312, 84, 57, 21);
  Label14.Caption = "mm";
  Label14.SetBounds(376, 88, 20, 13);
  for (vcl::TEdit* e : {&Edit1, &Edit2, &Edit3}) {
    e->MaxLength = 6;
    e->ImeMode = vcl::TImeMode::imDisable;
  }
  Label15.Caption = "レイヤ付きのファイル名文字では、書込レイヤグループの";
  Label15.SetBounds(8, 112, 420, 13);
  Label16.Caption = "編集可能・表示のみレイヤの要素をバラします。";
  Label16.SetBounds(8, 128, 420, 13);

  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Button1.OnClick = [this](vcl::TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](vcl::TObject* s) { Button2Click(s); };
}

std::string NameFromArgument(const std::string& Argument) {
  if (!Argument.empty() && Argument.back() == ' ') return Argument.substr(0, Argument.size() - 1);
  return Argument;
}

void TForm1::FormShow(vcl::TObject*) {
  RunMode = ModeDialog;
  ParamCols = 0;
  ParamRows = 0;
  ParamName.clear();
  const int count = vcl::ParamCount();
  if (count >= 1) {
    RunMode = jww::StrToIntZero(vcl::ParamStr(1));
    if (RunMode == ModeDialogNormal) {
      RunMode = ModeDialog;
    } else {
      SetWindowState(vcl::TWindowState::wsMinimized);
    }
  }
  if (count >= 2) {
    ParamCols = jww::StrToIntZero(vcl::ParamStr(2));
    // The batch files pass the text typed as one argument. More than one are
    // a name whose blanks cut it into words on the way (typed on a command
    // line): joined again, it meets the name rules as typed, blanks and all,
    // rather than its first word being drawn.
    std::string typed = vcl::ParamStr(2);
    for (int i = 3; i <= count; ++i) typed += " " + vcl::ParamStr(i);
    ParamName = count == 2 ? NameFromArgument(typed) : typed;
  }
  if (count >= 3) ParamRows = jww::StrToIntZero(vcl::ParamStr(3));

  JwcRead = false;
  JwcUnreadable = false;
  RunDrew = false;
  JwcWritten = false;
  // Everything of a run starts afresh, for each show of the form.
  Jwc.InitJwcData();
  Commands = TCommandWriter(Jwc.FirstAttrs);
  FrameSides = frames::TFrameSides();
  const std::string exe = vcl::Application().ExeName();
  ExeDir = exe.empty() ? std::string() : vcl::ExtractFilePath(exe);
  // Without the program's folder there is no exchange file of ours to read;
  // the tables keep their defaults, as they do when the file is missing.
  const vcl::TFileResult jwc =
      ExeDir.empty() ? vcl::TFileResult{false, {}} : Jwc.LoadJwcTemp(ExeDir + "JWC_TEMP.TXT", LineConsumer());
  JwcRead = jwc.Ok;
  const std::string& jwcError = jwc.Reason;
  LoadSettings();
  LoadNumberingDirection();

  if (RunMode <= ModeDialog) {
    MoveTo(FormLeft, FormTop);
    ComboBox1.SetItemIndex(PaperIndex);
    RadioGroup1.SetItemIndex(BaseIndex);
    Edit1.SetText(jww::FloatToText(NameWidth));
    Edit2.SetText(jww::FloatToText(NameHeight));
    Edit3.SetText(jww::FloatToText(NameGap));
    return;
  }
  // Without the file a run mode goes on with the defaults and says so. One
  // it could not read draws nothing: its points and layers are what Jw_cad
  // asked for, and commands made without them would replace its export with
  // a frame where nobody pointed.
  if (ExeDir.empty()) {
    vcl::ConsoleMessage("プログラムのフォルダ名を Shift-JIS で表せないため、JWC_TEMP.TXT を読めません", true);
  } else if (!JwcRead) {
    const std::string path = ExeDir + "JWC_TEMP.TXT";
    if (!vcl::NameTaken(path)) {
      vcl::ConsoleMessage(path + "：ファイルがありません（既定の値で実行します）", true);
    } else {
      JwcUnreadable = true;
      vcl::ConsoleMessage(path + "：読めません：" + (vcl::FileExists(path) ? jwcError : vcl::NotAFileReason),
                          true);
    }
  }
  // A refused run puts nothing and keeps the settings as they were.
  RunDrew = !JwcUnreadable && RunModeCommands();
  if (RunDrew) SaveSettings();
  Close();
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  if (RunMode > ModeDialog && !ExeDir.empty() && !JwcUnreadable) {
    const std::string path = ExeDir + "JWC_TEMP.TXT";
    JwcWritten = Commands.SaveJwcTemp(path);
    if (!JwcWritten) vcl::ConsoleMessage(path + "：作図コマンドを書き込めないため、元のまま残しました", true);
  }
  Jwc.FreeJwcData();
  Commands.FreeJwcData();
}

vcl::TExitStatus TForm1::ExitStatus() const {
  if (RunMode <= ModeDialog) return vcl::esSuccess;
  return JwcRead && RunDrew && JwcWritten ? vcl::esSuccess : vcl::esFailure;
}

void TForm1::Button1Click(vcl::TObject*) {
  FormLeft = Left;
  FormTop = Top;
  PaperIndex = ComboBox1.ItemIndex();
  BaseIndex = RadioGroup1.ItemIndex();
  NameWidth = jww::StrToFloatZero(Edit1.Text());
  NameHeight = jww::StrToFloatZero(Edit2.Text());
  NameGap = jww::StrToFloatZero(Edit3.Text());
  ClampNameSizes(NameWidth, NameHeight, NameGap);
  SaveSettings();
  Close();
}

void TForm1::Button2Click(vcl::TObject*) { Close(); }

}  // namespace frametool
