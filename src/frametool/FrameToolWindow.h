// Kalvoring's one window. Started with a run mode it is only the frame of the
// run: its show handler reads "JWC_TEMP.TXT", collects the mode's commands and
// closes it, and the close writes the commands back for Jw_cad. Started
// without one it is the settings dialog (paper size, base point, name-text
// size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frames/SheetFrames.h"
#include "frametool/ExchangeFile.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace frametool {

/// The run modes, the value of the first argument. What a run mode draws and
/// what it needs of "JWC_TEMP.TXT" is its row of TForm1::RunModes
/// (RunModes.cpp); the modes the user is told of and those the fuzz target
/// runs come from that table, so a new mode is its name here, its row and its
/// run.
enum TRunMode : int32_t {
  ModeDialog = 0,
  ModeFrame = 1,        // one frame at indicated point 1
  ModeFrames = 2,       // a frame at each indicated point up to the first absent one
  ModeTiles = 3,        // frames tiled from the origin over TileArea
  ModeName = 4,         // a name text at indicated point 1
  ModeNameLayers = 5,   // a name text with its layer list
  ModeOrderCheck = 6,   // the frames' numbers in the separator's order
  ModeDialogNormal = 7  // the dialog in a window of normal state
};

/// Sheet width and height in mm by paper index; 0 x 0 outside 0 to 9.
void PaperSize(int32_t PaperIndex, double& W, double& H);
/// Offset from an indicated point to the lower left corner of a W x H frame
/// whose base point BaseIndex lies on it; (0, 0) outside 0 to 8.
void BaseOffset(int32_t BaseIndex, double W, double H, double& OX, double& OY);

/// The name of a name text, from the argument that carries it. Jw_cad puts one
/// blank after every text typed for a batch file, and the batch file passes
/// the text on whole, that blank included (so that a blank or a comma typed
/// in the name reaches the name rules instead of cutting it short): the one
/// blank at the end is Jw_cad's, not the user's.
std::string NameFromArgument(const std::string& Argument);

/// Name-text sizes held to what Jw_cad draws: width and height 0.1 to 1000,
/// spacing -0.09 to 1000, the lower limits first.
void ClampNameSizes(double& Width, double& Height, double& Gap);

/// The names of the paper list, in the order of the paper index.
extern const char* const PaperNames[10];
/// The base points in the order of the base index: the left column top to
/// bottom, then the centre column, then the right one.
extern const char* const BaseNames[9];

/// What Kalvoring.dat keeps, line by line, with the values of a start
/// without it.
struct TFrameToolSettings {
  int32_t FormLeft = 100;
  int32_t FormTop = 100;
  int32_t PaperIndex = 0;
  int32_t BaseIndex = 0;
  double NameWidth = 5;
  double NameHeight = 5;
  double NameGap = 0;
};

class TForm1 : public vcl::TForm, public TFrameToolSettings {
 public:
  TForm1();

  vcl::TButton Button1;
  vcl::TButton Button2;
  vcl::TLabel Label1;
  vcl::TLabel Label2;
  vcl::TComboBox ComboBox1;
  vcl::TRadioGroup RadioGroup1;
  vcl::TLabel Label3;
  vcl::TLabel Label4;
  vcl::TLabel Label5;
  vcl::TLabel Label6;
  vcl::TGroupBox GroupBox1;
  vcl::TLabel Label9;
  vcl::TLabel Label10;
  vcl::TLabel Label12;
  vcl::TLabel Label7;
  vcl::TLabel Label8;
  vcl::TEdit Edit1;
  vcl::TLabel Label11;
  vcl::TEdit Edit2;
  vcl::TLabel Label13;
  vcl::TEdit Edit3;
  vcl::TLabel Label14;
  vcl::TLabel Label15;
  vcl::TLabel Label16;
  vcl::TLabel Label17;

  // The run.
  std::string ExeDir;  // ends with the path delimiter; "" when unknown
  int32_t RunMode = 0;
  int32_t ParamCols = 0;
  int32_t ParamRows = 0;
  std::string ParamName;
  int32_t FrameCount = 0;
  std::vector<frames::TFrameRect> Frames;
  int32_t NumberingDirection = 0;
  /// What "JWC_TEMP.TXT" held, read at the start; the run modes read it.
  TJwcData Jwc;
  /// The run mode's commands, written back at the close.
  TCommandWriter Commands{Jwc.FirstAttrs};

  // Handlers.
  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);

  // Settings.
  void LoadSettings();
  /// False when the file could not be written whole (or has no name).
  bool SaveSettings();
  void LoadNumberingDirection();

  /// Collects the commands of RunMode into the command list; false when the
  /// run was refused (a name that cannot be a file name, no frame to number, a
  /// number or a frame that Jw_cad could not take), in which case nothing of
  /// the mode is left in the list.
  bool RunModeCommands();

  /// The run modes of the table, in its order, that take the line records as
  /// they are read (LinesAsRead) or keep them in the line table.
  static std::vector<int32_t> RunModeNumbers(bool LinesAsRead);

  /// How the call ended: a failure when a run mode drew nothing because it
  /// was refused, or when "JWC_TEMP.TXT" could not be read or written.
  vcl::TExitStatus ExitStatus() const;

 private:
  bool JwcRead = false;
  // "JWC_TEMP.TXT" is there but could not be read whole: the run draws
  // nothing and leaves the file to Jw_cad as it is.
  bool JwcUnreadable = false;
  bool RunDrew = false;
  bool JwcWritten = false;

  /// The paper of the frames: its size, and the offset from an indicated
  /// point to the lower left corner of a frame whose base point lies on it.
  struct TSheet {
    double W = 0;
    double H = 0;
    double OX = 0;
    double OY = 0;
  };
  /// One run mode: the run that collects its commands (false when it drew
  /// nothing), and what it needs of the line records of "JWC_TEMP.TXT": the
  /// consumer that takes each once as it is read, or none (nullptr) for the
  /// line table.
  struct TRunModeRow {
    int32_t Mode;
    bool (TForm1::*Run)(const TSheet& Sheet);
    TJwcLineConsumer (TForm1::*Lines)();
  };
  static const TRunModeRow RunModes[];
  /// The row of Mode; nullptr for a mode that does not exist (or the dialog).
  static const TRunModeRow* FindRunMode(int32_t Mode);
  /// The modes that exist, lowest to highest, as the user is told them.
  static std::string RunModeRange();
  /// Where the reader hands the line records in RunMode; none: the table.
  TJwcLineConsumer LineConsumer();

  void PutFrameAttributes();
  bool ModeFrameRun(const TSheet& Sheet);
  bool ModeFramesRun(const TSheet& Sheet);
  bool ModeTilesRun(const TSheet& Sheet);
  bool ModeNameRun(const TSheet& Sheet);
  bool ModeNameLayersRun(const TSheet& Sheet);
  bool PutNameText(bool WithLayers);
  bool ModeOrderCheckRun(const TSheet& Sheet);
  /// The frame sides among the lines of "JWC_TEMP.TXT", in run mode 6: they
  /// are taken as the lines are read, the lines themselves not kept.
  frames::TFrameSides FrameSides;
  TJwcLineConsumer FrameSideLines();

  /// Says why the mode draws nothing; false, for the mode to return.
  bool Refuse(const std::string& Why);
  /// Tells why the name was refused, naming it as typed; false.
  bool RefuseName(const std::string& Reason);
  /// The mode told why it drew nothing.
  bool RefusalTold = false;
  void ClearFrames();
};

}  // namespace frametool
