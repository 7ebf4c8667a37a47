// The window of Brenvolt: its controls, start-up, drops, the folder chooser
// and the close.
#include "separator/SeparatorWindow.h"

#include <algorithm>

#include "frames/SheetFrames.h"
#include "jww/NameRules.h"
#include "jww/Records.h"
#include "jww/TextNumbers.h"
#include "vcl/Files.h"
#include "vcl/Registry.h"
#include "vcl/Shell.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace separator {

namespace {

// Used by ProgramPathOfCommand when the open command gives no path, for example when the registry
// key is missing.
constexpr const char* kDefaultJwExe = "C:\\JWW\\Jw_win.exe";
// Read under HKEY_CLASSES_ROOT by ReadCadCommand, whose default value is the command that opens a
// drawing in Jw_cad.
constexpr const char* kCadCommandKey = "Jwwin.Document\\shell\\open\\command";

// Accepts only an existing file whose extension is .jww in any letter case. Dropped files that
// fail this are skipped silently, while arguments that fail it are refused one by one.
bool IsJwwPath(const std::string& Path) {
  return !Path.empty() && vcl::UpperCase(vcl::ExtractFileExt(Path)) == ".JWW" && vcl::FileExists(Path);
}

// The bytes of value 0x20 or less removed from both ends.
std::string TrimControls(const std::string& S) {
  // For example, "  C:\a.jww\r" becomes "C:\a.jww", and a string of blanks and control bytes only
  // becomes "".
  size_t b = 0;
  size_t e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= 0x20) --e;
  return S.substr(b, e - b);
}

// Jw_cad's program path from its open command: the text before the first
// blank, or a quoted path as a whole; the fixed default when there is none.
std::string ProgramPathOfCommand(const std::string& Command) {
  std::string path;
  // A quoted command such as "\"C:\JWW\Jw_win.exe\" \"%1\"" gives C:\JWW\Jw_win.exe. A quote that
  // is never closed takes the rest of the text.
  if (!Command.empty() && Command[0] == '"') {
    const size_t close = Command.find('"', 1);
    path = Command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else {
    // Without a quote, "C:\JWW\Jw_win.exe %1" gives C:\JWW\Jw_win.exe, and a command without a
    // blank is taken whole.
    path = Command.substr(0, Command.find(' '));
  }
  return path.empty() ? std::string(kDefaultJwExe) : path;
}

// For example, 9999 gives 4: 9999, 999, 99 and then 9, which is below 10. Any N below 10,
// negatives included, counts as one digit.
constexpr int DecimalDigits(int32_t N) { return N < 10 ? 1 : 1 + DecimalDigits(N / 10); }

}  // namespace

// Settings lines and the start-number box both pass through this, so StartNumber stays within
// 0..MaxStartNumber.
int32_t LimitStartNumber(int32_t StartNumber) { return std::clamp(StartNumber, 0, MaxStartNumber); }

double LimitMargin(double Margin) {
  // The negated test also catches NaN, which fails every comparison, so a garbled margin becomes 0
  // rather than passing through.
  if (!(Margin >= 0)) return 0;
  return Margin > MaxMargin ? MaxMargin : Margin;
}

// The four radio buttons, Edit1 and Button1 are parented by GroupBox1, so the buttons form one
// exclusive group. Every other control sits directly on the form.
TForm1::TForm1()
    : vcl::TForm("Form1"),
      Label1(this, "Label1"),
      GroupBox1(this, "GroupBox1"),
      RadioButton1(&GroupBox1, "RadioButton1"),
      RadioButton2(&GroupBox1, "RadioButton2"),
      RadioButton3(&GroupBox1, "RadioButton3"),
      RadioButton4(&GroupBox1, "RadioButton4"),
      Edit1(&GroupBox1, "Edit1"),
      Button1(&GroupBox1, "Button1"),
      Label5(this, "Label5"),
      ComboBox1(this, "ComboBox1"),
      Label6(this, "Label6"),
      Edit2(this, "Edit2"),
      Label9(this, "Label9"),
      Label10(this, "Label10"),
      RadioGroup2(this, "RadioGroup2"),
      Label2(this, "Label2"),
      Edit3(this, "Edit3"),
      RadioGroup1(this, "RadioGroup1"),
      CheckBox2(this, "CheckBox2"),
      Label4(this, "Label4"),
      Edit4(this, "Edit4"),
      Label3(this, "Label3"),
      CheckBox3(this, "CheckBox3"),
      CheckBox1(this, "CheckBox1"),
      CheckBox4(this, "CheckBox4"),
      Button2(this, "Button2"),
      StatusBar1(this, "StatusBar1") {
  Caption = "ブレンボルト　Ver.1.7";
  BorderStyle = vcl::TFormBorderStyle::bsSingle;
  SystemMenu = true;
  MinimizeBox = true;
  MaximizeBox = false;
  ClientWidth = 484;
  ClientHeight = 352;
  FontName = "ＭＳ ゴシック";
  FontHeight = 13;
  FontCharset = vcl::SHIFTJIS_CHARSET;
  Left = 192;
  Top = 107;

  // The fixed frame attributes are taken from the frame tool's names, so the label shows the same
  // names that tool uses.
  Label1.Caption = "作図する用紙枠は、" + std::string(frames::FrameAttributeNames) + "固定とします。";
  Label1.SetBounds(8, 6, 468, 13);
  GroupBox1.Caption = "保存先(&S)";
  GroupBox1.SetBounds(8, 22, 468, 68);
  RadioButton1.Caption = "デスクトップ";
  RadioButton1.SetBounds(12, 18, 104, 17);
  RadioButton2.Caption = "マイドキュメント";
  RadioButton2.SetBounds(124, 18, 130, 17);
  RadioButton3.Caption = "元ファイルのフォルダ";
  RadioButton3.SetBounds(264, 18, 160, 17);
  RadioButton4.Caption = "指定フォルダ";
  RadioButton4.SetBounds(12, 42, 102, 17);
  Edit1.SetBounds(116, 40, 290, 21);
  Button1.Caption = "参照";
  Button1.SetBounds(412, 38, 48, 25);
  Label5.Caption = "ファイル名：";
  Label5.SetBounds(8, 100, 84, 13);
  // The list order is the NameScheme value: ItemIndex is read back as NameScheme, and LoadSettings
  // clamps it below NameSchemeCount.
  for (const TNameScheme& s : NameSchemes) ComboBox1.Items.push_back(s.Caption);
  ComboBox1.Style = vcl::TComboBoxStyle::csDropDownList;
  ComboBox1.SetBounds(96, 96, 380, 21);
  Label6.Caption = "ファイル名と数値の区切り文字：";
  Label6.SetBounds(8, 126, 204, 13);
  // This is the same byte limit LoadSettings applies to a separator read from the file.
  Edit2.MaxLength = MaxSeparatorBytes;
  Edit2.SetBounds(220, 122, 57, 21);
  Label9.Caption = std::string("※") + std::string(jww::ForbiddenNameChars);
  Label9.SetBounds(280, 120, 196, 13);
  Label10.Caption = "の文字は使えません";
  Label10.SetBounds(280, 134, 196, 13);
  RadioGroup2.Caption = "数値が１桁の場合";
  // The selected index is ZeroPad itself, 0 or 1, as TakeOptions and LoadSettings use it.
  RadioGroup2.Items = {"前に0を付けない", "前に0を付ける"};
  RadioGroup2.Columns = 2;
  RadioGroup2.SetBounds(8, 150, 260, 38);
  Label2.Caption = "数値の開始番号：";
  Label2.SetBounds(280, 164, 112, 13);
  // The box holds as many characters as MaxStartNumber has digits.
  Edit3.MaxLength = DecimalDigits(MaxStartNumber);
  Edit3.ImeMode = vcl::TImeMode::imDisable;
  Edit3.SetBounds(392, 160, 49, 21);
  RadioGroup1.Caption = "用紙枠の番号付け方向";
  // The selected index is NumberingDirection itself, 0 or 1.
  RadioGroup1.Items = {"左方向→下", "下方向→左"};
  RadioGroup1.Columns = 2;
  RadioGroup1.SetBounds(8, 190, 260, 38);
  CheckBox2.Caption = "[F-F]レイヤに補助線枠を作図";
  CheckBox2.SetBounds(8, 236, 240, 17);
  Label4.Caption = "マージン間隔：";
  Label4.SetBounds(252, 238, 98, 13);
  Edit4.ImeMode = vcl::TImeMode::imDisable;
  Edit4.SetBounds(352, 234, 49, 21);
  Label3.Caption = "mm";
  Label3.SetBounds(406, 238, 20, 13);
  CheckBox3.Caption = "用紙枠内が空（空図面）の番号を詰める";
  CheckBox3.SetBounds(8, 256, 320, 17);
  CheckBox1.Caption = "バラした後にJw_cadで印刷（※通常使うプリンタの設定で印刷）";
  CheckBox1.SetBounds(8, 276, 468, 17);
  CheckBox4.Caption = "実行直前に上書き保存の確認メッセージを表示する";
  CheckBox4.SetBounds(8, 296, 360, 17);
  Button2.Caption = "ＯＫ（閉じる）";
  // Enter and Esc both press this button, which closes the window.
  Button2.Default = true;
  Button2.Cancel = true;
  Button2.SetBounds(372, 302, 104, 25);
  StatusBar1.SimplePanel = true;
  StatusBar1.SetBounds(0, 333, 484, 19);
  SaveDialog1.Title = "保存先フォルダを指定";
  SaveDialog1.Options = vcl::ofHideReadOnly | vcl::ofPathMustExist | vcl::ofEnableSizing;

  // Design states.
  RadioButton1.SetChecked(true);
  // These are design states only: LoadSettings in FormShow resets them and applies the file's
  // values.
  ComboBox1.SetItemIndex(0);
  RadioGroup2.SetItemIndex(0);
  Edit3.SetText("0");
  RadioGroup1.SetItemIndex(0);
  Edit4.SetText("0");

  OnShow = [this](vcl::TObject* s) { FormShow(s); };
  OnCloseQuery = [this](vcl::TObject* s, bool& c) { FormCloseQuery(s, c); };
  OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
  Button1.OnClick = [this](vcl::TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](vcl::TObject* s) { Button2Click(s); };
  Edit2.OnChange = [this](vcl::TObject* s) { Edit2Change(s); };
  // Drops reach this handler only after FormShow has called DragAcceptFiles.
  SetMessageHandler(vcl::WM_DROPFILES, [this](vcl::TMessage& m) { WMDropFiles(m); });
}

void TForm1::FormShow(vcl::TObject*) {
  Running = false;
  AbortRequested = false;
  vcl::DragAcceptFiles(*this, true);
  // Must be set before LoadSettings and ListJwcDrawing, which both look for files in the program's
  // folder.
  ProgramFolder = vcl::ExtractFilePath(vcl::Application().ExeName());
  LoadSettings(vcl::SettingsFileName());

  // Images embedded in the drawings go into a folder of our own, never beside
  // the program: what a drawing holds must not place files there. Without
  // one in the temporary folder the run makes one per drawing (RunSeparation).
  CreateDrawing();
  jww::TJwwContext& images = Drawing->Context;
  // The drawing exists before the context is set up, so every later load extracts embedded images
  // into PrivateImageFolder and keeps them until DeleteBindImageFiles.
  images.ClearBindImageList();
  if (PrivateImageFolder.empty()) vcl::CreatePrivateFolder("Brenvolt-", PrivateImageFolder);
  images.BindImageFolder = PrivateImageFolder;
  images.ExtractBindImages = true;
  images.KeepBindImages = true;

  CreateAttributeTable();
  ClearFrames();

  // The path is stored in quotes. PrintFile strips them again to find the program's folder.
  JwExePath = "\"" + ProgramPathOfCommand(ReadCadCommand()) + "\"";

  const int argCount = vcl::ParamCount();
  // Only exactly one argument, "/G" in capitals, means a drawing handed over by Jw_cad. "/g" or
  // "/G" among other arguments goes to ListArguments and is refused.
  const bool fromJwc = argCount == 1 && vcl::ParamStr(1) == "/G";
  Status = vcl::esSuccess;
  Files.clear();
  FileCount = 0;
  if (fromJwc) {
    ListJwcDrawing();
  } else {
    ListArguments(argCount);
  }

  if (fromJwc && ConfirmSaved && FileCount > 0) {
    const std::string& path = Files[0];
    vcl::TDateTime stamp;
    const std::string stampText =
        vcl::FileAge(path, stamp) ? vcl::DateTimeToStr(stamp) : std::string("（ファイルが見つかりません）");
    const std::string question = std::string("上書き保存を行いましたか？") + "\r\n" + "　ファイル名：" + path +
                                 "\r\n" + "　タイムスタンプ：" + stampText + "\r\n" + "　現在の日時 ：" +
                                 vcl::DateTimeToStr(vcl::Now());
    // Any answer but Yes ends the start with a failure status and no run.
    if (vcl::MessageDlg(question, vcl::TMsgDlgType::mtConfirmation, vcl::mbYes | vcl::mbNo) != vcl::mrYes) {
      vcl::MessageDlg("実行を中止しました。", vcl::TMsgDlgType::mtInformation, vcl::mbOK);
      Fail(vcl::esFailure);
      Close();
      return;
    }
  }

  if (FileCount > 0) {
    RunSeparation();
    // A print asked for that could not start is a failure as well.
    if (!LastRunClean || PrintFailureTold) Fail(vcl::esFailure);
    vcl::ConsoleMessage("保存先：" + (OutputFolder.empty() ? std::string("元ファイルのフォルダ") : OutputFolder) +
                            "　保存したファイル：" + jww::IntToText(WrittenOutputs),
                        false);
  }
  // Started with arguments, the program closes after the run. Started with none, the window stays
  // open for drops.
  if (argCount > 0) Close();
}

void TForm1::Fail(vcl::TExitStatus S) {
  // The status only ever rises, so a later, milder outcome never hides an earlier one.
  if (S > Status) Status = S;
}

void TForm1::ListArguments(int ArgCount) {
  bool usage = false;
  for (int i = 1; i <= ArgCount; ++i) {
    const std::string arg = vcl::ParamStr(i);
    if (IsJwwPath(arg)) {
      Files.push_back(vcl::ExpandFileName(arg));
      // Listed all the same: the run skips a file that is no drawing, and
      // names the reason of one it cannot read as a failed read.
      if (jww::TJwwData::FileKind(arg) == jww::TJwwData::TFileKind::NotADrawing) {
        vcl::ArgumentRefused(i, "JWW図面ではありません");
        Fail(vcl::esFailure);
      }
      continue;
    }
    // Every argument that is not an existing .jww fails the run. Only option-like ones also print
    // the usage line and raise the status to esUsage.
    Fail(vcl::esFailure);
    // An option, not a drawing: "/G" stands alone and in capitals.
    if (vcl::UpperCase(arg) == "/G" || (!arg.empty() && arg[0] == '-')) {
      vcl::ArgumentRefused(i, "この指定は使えません");
      usage = true;
    } else if (arg.empty()) {
      vcl::ArgumentRefused(i, "名前が空です");
    } else if (vcl::UpperCase(vcl::ExtractFileExt(arg)) != ".JWW") {
      vcl::ArgumentRefused(i, "拡張子が .jww ではありません");
    } else {
      vcl::ArgumentRefused(i, "ファイルがありません");
    }
  }
  // Refused arguments are not listed, so FileCount may be below the argument count.
  FileCount = static_cast<int32_t>(Files.size());
  if (usage) {
    Fail(vcl::esUsage);
    vcl::ConsoleMessage("使い方：Brenvolt 図面.jww [図面.jww ...]　または　Brenvolt /G", true);
  }
}

void TForm1::ListJwcDrawing() {
  const std::string path = ReadJwcFileName();
  if (!path.empty() && vcl::FileExists(path)) {
    Files.push_back(vcl::ExpandFileName(path));
    FileCount = 1;
    // Listed all the same: the run skips it.
    if (vcl::UpperCase(vcl::ExtractFileExt(path)) != ".JWW") {
      vcl::ConsoleMessage(path + "：拡張子が .jww ではありません（JWC_TEMP.TXT の file=）", true);
      Fail(vcl::esFailure);
    } else if (jww::TJwwData::FileKind(path) == jww::TJwwData::TFileKind::NotADrawing) {
      vcl::ConsoleMessage(path + "：JWW図面ではありません（JWC_TEMP.TXT の file=）", true);
      Fail(vcl::esFailure);
    }
    return;
  }
  // Each reason is tried in order, from the program folder to the exchange file to its file= line,
  // so the message names the first missing link.
  Fail(vcl::esFailure);
  const std::string jwc = ProgramFolder + "JWC_TEMP.TXT";
  if (ProgramFolder.empty()) {
    vcl::ArgumentRefused(1, "プログラムのフォルダ名を Shift-JIS で表せないため、JWC_TEMP.TXT を読めません");
  } else if (!vcl::FileExists(jwc)) {
    vcl::ArgumentRefused(1, "プログラムのフォルダに JWC_TEMP.TXT がありません（" + jwc + "）");
  } else if (JwcUnreadable) {
    vcl::ArgumentRefused(1, "JWC_TEMP.TXT を読めません（" + jwc + "）" + (JwcReadError.empty() ? "" : "：" + JwcReadError));
  } else if (path.empty()) {
    vcl::ArgumentRefused(1, "JWC_TEMP.TXT に図面名の file= の行がありません（" + jwc + "）");
  } else {
    vcl::ConsoleMessage(path + "：ファイルがありません（JWC_TEMP.TXT の file=）", true);
  }
}

void TForm1::FormCloseQuery(vcl::TObject*, bool& CanClose) {
  if (Running) {
    // The close is turned into a stop request: the run's loop and its poll see AbortRequested, and
    // the window stays until the run ends.
    AbortRequested = true;
    CanClose = false;
  }
}

void TForm1::FormClose(vcl::TObject*, vcl::TCloseAction&) {
  // Controls are read back without rewriting the edits, so the settings saved below match what the
  // window shows.
  TakeOptions(false);
  Files.clear();
  FileCount = 0;
  ClearFrames();
  if (Drawing) Drawing->Context.ClearBindImageList();
  FreeDrawing();
  FreeAttributeTable();
  // PrivateImageFolder is cleared only once removal succeeds, so the destructor tries again when
  // it did not.
  if (!PrivateImageFolder.empty() && vcl::RemovePrivateFolder(PrivateImageFolder)) PrivateImageFolder.clear();
  const std::string settings = vcl::SettingsFileName();
  // With no settings file name, the result is a failure with an empty reason, and that is reported
  // like a failed write.
  const vcl::TFileResult saved = settings.empty() ? vcl::TFileResult{false, {}} : SaveSettings(settings);
  if (!saved) vcl::ConsoleMessage(vcl::SettingsNotSavedLine(settings, saved.Reason), true);
}

void TForm1::Button1Click(vcl::TObject*) {
  std::string start = Edit1.Text();
  if (start.empty() || !vcl::DirectoryExists(start)) start = ProgramFolder;
  SaveDialog1.InitialDir = start;
  SaveDialog1.FileName = "　";
  // Only the folder part of the dialog's chosen name is kept as the save folder.
  if (SaveDialog1.Execute()) Edit1.SetText(vcl::ExtractFilePath(SaveDialog1.FileName));
}

void TForm1::Button2Click(vcl::TObject*) { Close(); }

void TForm1::ShowSeparator(const std::string& Text) {
  // ShownSeparator is always the last accepted text, which Edit2Change restores when a typed one
  // is refused.
  ShownSeparator = Text;
  Edit2.SetText(Text);
}

void TForm1::Edit2Change(vcl::TObject*) {
  const std::string typed = Edit2.Text();
  const std::string refusal = SeparatorRefusal(typed);
  if (refusal.empty()) {
    ShownSeparator = typed;
    return;
  }
  // A refused edit puts the last accepted separator back and says why in the status bar.
  Edit2.SetText(ShownSeparator);
  ShowStatus("区切り文字「" + typed + "」：" + refusal + "、使えません。「" + ShownSeparator + "」のままです");
}

void TForm1::WMDropFiles(vcl::TMessage& Message) {
  const vcl::HDROP drop = Message.WParam;
  // A run in progress keeps its list; the drop is let go.
  if (Running) {
    // DragFinish is still called here, so the drop's handle is released even though its files are
    // ignored.
    vcl::DragFinish(drop);
    return;
  }
  Files.clear();
  FileCount = 0;
  // The index 0xFFFFFFFF asks for the number of dropped files, not a name.
  const unsigned count = vcl::DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  for (unsigned i = 0; i < count; ++i) {
    char name[512];
    // n is the length of the name copied into the buffer, and it is used to build the path.
    const unsigned n = vcl::DragQueryFile(drop, i, name, sizeof name);
    const std::string path(name, n);
    if (IsJwwPath(path)) Files.push_back(vcl::ExpandFileName(path));
  }
  FileCount = static_cast<int32_t>(Files.size());
  vcl::DragFinish(drop);
  if (FileCount > 0) RunSeparation();
}

std::string TForm1::ReadCadCommand() {
  vcl::TRegistry reg;
  reg.RootKey = vcl::HKEY_CLASSES_ROOT;
  std::string value;
  // When the key cannot be opened, value stays empty and ProgramPathOfCommand falls back to the
  // default.
  if (reg.OpenKeyReadOnly(kCadCommandKey)) reg.ReadString("", value);
  reg.CloseKey();
  return value;
}

std::string TForm1::ReadJwcFileName() {
  // Without the program's own folder there is no exchange file of ours: never
  // one of the current folder.
  JwcUnreadable = false;
  if (ProgramFolder.empty()) return std::string();
  const std::string path = ProgramFolder + "JWC_TEMP.TXT";
  JwcReadError.clear();
  if (!vcl::FileExists(path)) return std::string();
  vcl::TTextLineReader reader("");
  if (!reader.LoadFromFile(path)) {
    JwcUnreadable = true;
    JwcReadError = reader.Error();
    return std::string();
  }
  while (!reader.Eof()) {
    const std::string line = reader.ReadLine();
    // The first file= line wins. For example, "file=C:\a.jww \r" gives C:\a.jww, and a later file=
    // line is never read.
    if (line.compare(0, 5, "file=") == 0) return TrimControls(line.substr(5));
  }
  // A read that stopped on an error is reported as unreadable rather than as a file without a
  // file= line.
  if (reader.Failed()) {
    JwcUnreadable = true;
    JwcReadError = reader.Error();
  }
  return std::string();
}

void TForm1::TakeOptions(bool RewriteEdits) {
  // Only the program's own texts can still be refused here: what is typed
  // and what is read from the file are checked as they come.
  if (!SeparatorRefusal(Edit2.Text()).empty()) ShowSeparator("");
  Separator = Edit2.Text();
  NameScheme = ComboBox1.ItemIndex();
  ZeroPad = RadioGroup2.ItemIndex();
  NumberingDirection = RadioGroup1.ItemIndex();
  StartNumber = LimitStartNumber(jww::StrToIntZero(Edit3.Text()));
  // Writing the limited numbers back shows the values the run will use. For example, text that is
  // not a number becomes 0.
  if (RewriteEdits) Edit3.SetText(jww::IntToText(StartNumber));
  PrintAfter = CheckBox1.Checked();
  DrawFFFrame = CheckBox2.Checked();
  SkipEmptyNumbers = CheckBox3.Checked();
  ConfirmSaved = CheckBox4.Checked();
  Margin = LimitMargin(jww::StrToFloatZero(Edit4.Text()));
  if (RewriteEdits) Edit4.SetText(jww::FloatToText(Margin));
  // None selected, which a settings file can cause, means the given folder.
  SaveTo = RadioButton1.Checked()   ? TSaveTo::Desktop
           : RadioButton2.Checked() ? TSaveTo::Documents
           : RadioButton3.Checked() ? TSaveTo::SourceFolder
                                    : TSaveTo::Folder;
  SaveFolder = Edit1.Text();
}

}  // namespace separator
