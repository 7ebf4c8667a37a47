// Brenvolt's main window: the options of the separation run, its status, and
// the handlers that decide where the drawings come from (the command line,
// "JWC_TEMP.TXT" with "/G", or files dropped onto the window).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/Files.h"
#include "vcl/Forms.h"

#include "jww/AttributeTable.h"
#include "jww/Drawing.h"
#include "separator/FrameNames.h"
#include "separator/OutputNames.h"

namespace separator {

/// The limits of the run options, whether read from the settings file or
/// taken from the window.
constexpr int32_t MaxStartNumber = 9999;
constexpr double MaxMargin = 100;
constexpr int MaxSeparatorBytes = 8;
/// StartNumber held to 0..MaxStartNumber.
int32_t LimitStartNumber(int32_t StartNumber);
/// Margin held to 0..MaxMargin; a value not at least 0 becomes 0.
double LimitMargin(double Margin);

/// The run options, taken from the window's controls at the start of every
/// run and at close and kept in the settings file; the values here are the
/// defaults, which LoadSettings starts from.
struct TRunOptions {
  std::string Separator = "_";
  int32_t NameScheme = 0;
  int32_t ZeroPad = 0;
  int32_t StartNumber = 0;
  int32_t NumberingDirection = 0;
  bool PrintAfter = false;
  bool DrawFFFrame = false;
  bool SkipEmptyNumbers = false;
  bool ConfirmSaved = false;
  double Margin = 0;
};

class TForm1 : public vcl::TForm, public TRunOptions {
 public:
  TForm1();
  ~TForm1() override;

  // Controls, in tab order; GroupBox1 holds the first six.
  vcl::TLabel Label1;
  vcl::TGroupBox GroupBox1;
  vcl::TRadioButton RadioButton1;
  vcl::TRadioButton RadioButton2;
  vcl::TRadioButton RadioButton3;
  vcl::TRadioButton RadioButton4;
  vcl::TEdit Edit1;
  vcl::TButton Button1;
  vcl::TLabel Label5;
  vcl::TComboBox ComboBox1;
  vcl::TLabel Label6;
  vcl::TEdit Edit2;
  vcl::TLabel Label9;
  vcl::TLabel Label10;
  vcl::TRadioGroup RadioGroup2;
  vcl::TLabel Label2;
  vcl::TEdit Edit3;
  vcl::TRadioGroup RadioGroup1;
  vcl::TCheckBox CheckBox2;
  vcl::TLabel Label4;
  vcl::TEdit Edit4;
  vcl::TLabel Label3;
  vcl::TCheckBox CheckBox3;
  vcl::TCheckBox CheckBox1;
  vcl::TCheckBox CheckBox4;
  vcl::TButton Button2;
  vcl::TStatusBar StatusBar1;
  vcl::TSaveDialog SaveDialog1;

  /// Where the outputs go, taken with the run options: the first of
  /// RadioButton1 to RadioButton3 that is selected, otherwise the folder of
  /// Edit1 (the file keeps the buttons and the folder, not this).
  enum class TSaveTo { Desktop, Documents, SourceFolder, Folder };
  TSaveTo SaveTo = TSaveTo::Desktop;
  std::string SaveFolder;

  // Run state.
  std::vector<std::string> Files;
  int32_t FileCount = 0;
  bool Running = false;
  bool AbortRequested = false;
  std::unique_ptr<jww::TJwwData> Drawing;
  /// Folder of the program file, ending with the path delimiter; "" when its
  /// name has no Shift-JIS form.
  std::string ProgramFolder;
  /// Jw_cad's program path enclosed in double quotes.
  std::string JwExePath;
  /// The frames of the drawing being separated, in numbering order.
  std::vector<TZumenWakuField> Frames;
  int32_t FrameCount = 0;

  // Handlers.
  void FormShow(vcl::TObject* Sender);
  void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  /// The separator typed into Edit2: one that cannot be part of a file name
  /// is refused with its reason in the status bar, the text before it kept.
  void Edit2Change(vcl::TObject* Sender);
  void WMDropFiles(vcl::TMessage& Message);

  /// The default value of Jw_cad's open command in the registry, or "".
  std::string ReadCadCommand();
  /// The drawing named by the "file=" line of "JWC_TEMP.TXT" in the program's
  /// folder, or "" (JwcUnreadable tells when the file could not be read).
  std::string ReadJwcFileName();
  /// The last ReadJwcFileName found a "JWC_TEMP.TXT" that it could not read
  /// (a pipe, a device, a read error) before any "file=" line.
  bool JwcUnreadable = false;

  /// Separates every listed drawing.
  void RunSeparation();
  /// Writes the outputs of the loaded drawing; Folder ends with the path
  /// delimiter, SourcePath is the drawing's full path (its file name goes
  /// into the output names, the path into the messages).
  void WriteFramesOfFile(const std::string& Folder, const std::string& SourcePath);

  void LoadSettings(const std::string& FileName);
  /// False, with the reason, when the file could not be written whole.
  vcl::TFileResult SaveSettings(const std::string& FileName);

  /// How the start-up ended: success only when every drawing asked for was
  /// separated without a failure.
  vcl::TExitStatus ExitStatus() const { return Status; }

  /// Feed the display attribute table from the loaded drawing.
  void LoadPens(int32_t Mode);
  void LoadLineTypes(int32_t Mode, double DefaultDotSize);

 private:
  /// The option snapshot of a run start (RewriteEdits: Edit3 and Edit4 show
  /// the clamped values) or of a close.
  void TakeOptions(bool RewriteEdits);
  void ShowStatus(const std::string& Text);
  /// Edit2 := Text, the text a refused one goes back to.
  void ShowSeparator(const std::string& Text);
  std::string ShownSeparator;
  /// Appended to the end text when drawings could not be read or outputs not
  /// saved.
  std::string FailureNote() const;
  /// Appended to the end text, after FailureNote, when drawings had no paper
  /// frame: no failure, but nothing of them was written.
  std::string FramelessNote() const;
  /// True when Path names one of the listed drawings.
  bool IsListedDrawing(const std::string& Path) const;
  /// Starts Jw_cad to print the file.
  void PrintFile(const std::string& Path);
  void CreateDrawing();
  void FreeDrawing();
  void ClearFrames();
  // The display attribute table, filled from every drawing read.
  std::unique_ptr<jww::TgraAttribute> GraAttribute;
  void CreateAttributeTable();
  void FeedAttributeTable();
  void FreeAttributeTable();
  /// Folder of the images extracted from the drawing being read, made for
  /// this program alone; "" when none could be made.
  std::string PrivateImageFolder;
  int32_t UnreadDrawings = 0;
  int32_t UnsavedOutputs = 0;
  int32_t FramelessDrawings = 0;
  /// What the last run did, for a user who sees no window: the output folder
  /// ("" for each drawing's own) and the files written.
  std::string OutputFolder;
  int32_t WrittenOutputs = 0;
  /// The last run ended with every drawing separated, nothing failed.
  bool LastRunClean = false;
  /// A failed start of Jw_cad was told in this run.
  bool PrintFailureTold = false;
  /// Why ReadJwcFileName could not read "JWC_TEMP.TXT" ("" when it could).
  std::string JwcReadError;
  vcl::TExitStatus Status = vcl::esSuccess;
  void Fail(vcl::TExitStatus S);
  /// The drawing list of the command line, each argument not taken said why.
  void ListArguments(int ArgCount);
  /// The drawing list of "/G", a failure to find one said why.
  void ListJwcDrawing();
};

}  // namespace separator
