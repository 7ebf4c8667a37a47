// The separation run: every listed drawing is loaded into the window's one
// drawing object, narrowed in place to each frame and name, written, and
// restored.
#include <exception>
#include <functional>
#include <new>

#include "jww/NameRules.h"
#include "jww/Context.h"
#include "jww/Records.h"
#include "jww/TextNumbers.h"
#include "separator/FrameAssignment.h"
#include "separator/OutputSheet.h"
#include "separator/SeparatorWindow.h"
#include "vcl/Dialogs.h"
#include "vcl/Encoding.h"
#include "vcl/KeyState.h"
#include "vcl/Shell.h"
#include "vcl/SysUtils.h"

namespace separator {

TForm1::~TForm1() {
  FreeDrawing();
  FreeAttributeTable();
  if (!PrivateImageFolder.empty()) vcl::RemovePrivateFolder(PrivateImageFolder);
}

void TForm1::CreateDrawing() {
  if (!Drawing) Drawing = std::make_unique<jww::TJwwData>();
}

void TForm1::FreeDrawing() { Drawing.reset(); }

void TForm1::ClearFrames() {
  separator::ClearFrames(Frames);
  FrameCount = 0;
}

void TForm1::ShowStatus(const std::string& Text) {
  StatusBar1.SetSimpleText(Text);
  StatusBar1.Repaint();
}

std::string TForm1::FailureNote() const {
  std::string note;
  if (UnreadDrawings > 0) note += "　読込失敗:" + jww::IntToText(UnreadDrawings);
  if (UnsavedOutputs > 0) note += "　保存失敗:" + jww::IntToText(UnsavedOutputs);
  return note;
}

std::string TForm1::FramelessNote() const {
  return FramelessDrawings > 0 ? "　用紙枠なし:" + jww::IntToText(FramelessDrawings) : std::string();
}

bool TForm1::IsListedDrawing(const std::string& Path) const {
  for (const std::string& f : Files) {
    if (vcl::SameFile(Path, f)) return true;
  }
  return false;
}

void TForm1::PrintFile(const std::string& Path) {
  std::string program = JwExePath;
  if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
    program = program.substr(1, program.size() - 2);
  // Jw_cad works in its own folder, so it is given the output's full path; a
  // failed start does not stop the run.
  if (!vcl::ShellExecute(this, "OPEN", JwExePath, "/p \"" + vcl::ExpandFileName(Path) + "\"", vcl::ExtractFilePath(program),
                         vcl::SW_SHOW) &&
      !PrintFailureTold) {
    PrintFailureTold = true;
    vcl::ConsoleMessage("印刷できません：Jw_cad（" + program + "）が見つからないか、起動できません", true);
  }
}

void TForm1::RunSeparation() {
  Running = true;
  AbortRequested = false;
  UnreadDrawings = 0;
  UnsavedOutputs = 0;
  FramelessDrawings = 0;
  WrittenOutputs = 0;
  LastRunClean = false;
  PrintFailureTold = false;
  CreateDrawing();
  jww::TJwwContext& context = Drawing->Context;
  TakeOptions(true);

  // The output folder; a folder that cannot be found means each drawing's own.
  bool besideSource = false;
  std::string folder;
  auto special = [&](int Which) {
    std::string path;
    if (vcl::SHGetSpecialFolderPath(this, Which, path) && !path.empty() && vcl::DirectoryExists(path)) {
      folder = vcl::IncludeTrailingPathDelimiter(path);
    } else {
      besideSource = true;
    }
  };
  switch (SaveTo) {
    case TSaveTo::Desktop: special(vcl::CSIDL_DESKTOPDIRECTORY); break;
    case TSaveTo::Documents: special(vcl::CSIDL_PERSONAL); break;
    case TSaveTo::SourceFolder: besideSource = true; break;
    case TSaveTo::Folder:
      if (!SaveFolder.empty() && vcl::DirectoryExists(SaveFolder)) {
        folder = vcl::IncludeTrailingPathDelimiter(SaveFolder);
      } else {
        besideSource = true;
      }
      break;
  }

  OutputFolder = besideSource ? std::string() : folder;

  // When the temporary folder gave no private folder (its name has no
  // Shift-JIS form, it cannot be written), each drawing's images go into a
  // hidden one beside its outputs. With neither, an output that needs an
  // image fails to save rather than silently losing it.
  std::string besideImages;
  auto dropBesideImages = [&] {
    if (besideImages.empty()) return;
    vcl::RemovePrivateFolder(besideImages);
    besideImages.clear();
    context.BindImageFolder = PrivateImageFolder;
  };

  // Esc also stops a long drawing part-way: the model asks now and then while
  // it reads a drawing or measures it.
  struct TPollScope {
    jww::TJwwContext& Context;
    TPollScope(jww::TJwwContext& Context, std::function<bool()> Poll) : Context(Context) {
      Context.AbortPoll = std::move(Poll);
    }
    ~TPollScope() { Context.AbortPoll = nullptr; }
  } pollScope(context, [this] {
    if (vcl::GetAsyncKeyState(vcl::VK_ESCAPE) < 0) AbortRequested = true;
    return AbortRequested;
  });

  const int32_t n = FileCount;
  int32_t current = -1;  // the drawing being separated, for a failure that ends the run
  try {
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < Files.size(); ++i) {
      if (vcl::GetAsyncKeyState(vcl::VK_ESCAPE) < 0) AbortRequested = true;
      if (AbortRequested) break;
      current = i;
      const std::string path = Files[i];
      const std::string outputFolder = besideSource ? vcl::ExtractFilePath(path) : folder;
      ShowStatus("変換中(" + jww::IntToText(i + 1) + "/" + jww::IntToText(FileCount) + ") " + path);
      // A file that could not be opened or read is no drawing that was
      // skipped: the load fails on it and says the system's reason.
      if (vcl::UpperCase(vcl::ExtractFileExt(path)) == ".JWW" &&
          jww::TJwwData::FileKind(path) != jww::TJwwData::TFileKind::NotADrawing) {
        if (PrivateImageFolder.empty() && vcl::CreatePrivateFolderIn(outputFolder, "Brenvolt-", besideImages))
          context.BindImageFolder = besideImages;
        // A drawing read only in part would give outputs that silently lack
        // entities: it gives none.
        const bool loaded = Drawing->LoadFromFile(path);
        if (!AbortRequested) FeedAttributeTable();
        // A drawing stopped part-way by Esc gives no output and is no failed read.
        if (!AbortRequested) {
          if (loaded) {
            WriteFramesOfFile(outputFolder, path);
          } else {
            ++UnreadDrawings;
            vcl::ConsoleMessage(path + "：読込失敗　" + Drawing->FailureText(), true);
          }
        }
      }
      context.DeleteBindImageFiles();
      dropBesideImages();
      Drawing->Clear();
      vcl::Application().ProcessMessages();
    }
    // Where a signal stands in for Esc, the text names it.
    const std::string standIn = vcl::EscapeStandIn();
    ShowStatus((AbortRequested ? "変換を中断しました(" + (standIn.empty() ? std::string("ESC") : standIn) + ")"
                               : "変換完了(" + jww::IntToText(FileCount) + ")") +
               FailureNote() + FramelessNote());
    LastRunClean = !AbortRequested && FailureNote().empty();
  } catch (const std::exception& e) {
    // The drawing's memory goes first, so that there is some for the words.
    context.DeleteBindImageFiles();
    dropBesideImages();
    Drawing->Clear();
    ClearFrames();
    // What stopped the run is said with the drawing it stopped in; the
    // drawings after it are not separated, and that is said as well.
    const std::string where = current >= 0 && static_cast<size_t>(current) < Files.size() ? Files[current] + "：" : "";
    const std::string what = dynamic_cast<const std::bad_alloc*>(&e) ? std::string("メモリが足りません") : e.what();
    vcl::ConsoleMessage(where + "変換を中断しました　" + (what.empty() ? std::string("処理を続けられません") : what), true);
    if (current + 1 < n)
      vcl::ConsoleMessage("残りの図面 " + jww::IntToText(n - current - 1) + " 件は変換していません", true);
    ShowStatus("変換を中断しました(エラー)" + FailureNote() + FramelessNote());
  }
  Running = false;
}

void TForm1::WriteFramesOfFile(const std::string& Folder, const std::string& SourcePath) {
  jww::TJwwData& d = *Drawing;
  const std::string sourceName = vcl::ExtractFileName(SourcePath);
  int32_t auxiliary = 0;
  if (DrawFFFrame) {
    AppendAuxiliaryFrame(d);
    auxiliary = kAuxiliaryLineCount;
  }
  const int32_t paperSize = d.Header.PaperSize;
  const double printOriginX = d.Header.PrintOriginX;
  const double printOriginY = d.Header.PrintOriginY;

  ClearFrames();
  FindFrames(d, NumberingDirection, Frames);
  std::vector<TRefusedNameText> refusedNames;
  AssignNames(d, Frames, &refusedNames);
  for (const TRefusedNameText& r : refusedNames) {
    vcl::ConsoleMessage(SourcePath + " の「" + std::string(d.Texts[r.Text].Text.View()) + "」：" + r.Reason +
                            "、名前として使いません",
                        true);
  }
  FrameCount = static_cast<int32_t>(Frames.size());
  // No output, and no failure either: the drawing has nothing to separate.
  if (FrameCount == 0) {
    ++FramelessDrawings;
    vcl::ConsoleMessage(SourcePath + "：用紙枠がありません", true);
  }
  // Every entity is left out until an output takes it.
  TFrameAssignment assignment;
  assignment.Assign(d, Frames, DrawFFFrame);

  int32_t number = StartNumber;
  bool stopped = false;
  for (size_t j = 0; j < Frames.size() && !stopped; ++j) {
    const TZumenWakuField& frame = Frames[j];
    int32_t written = 0;
    for (int32_t n = 0; n < frame.NameCount; ++n) {
      // Esc between outputs, so that a drawing of many frames can be stopped.
      if (d.Context.PollAbort()) {
        stopped = true;
        break;
      }
      TOutputNameParts parts;
      parts.SourceName = sourceName;
      parts.Name = frame.Names[n];
      parts.Separator = Separator;
      parts.Number = number;
      parts.NameScheme = NameScheme;
      parts.ZeroPad = ZeroPad;
      parts.FrameCount = FrameCount;
      parts.StartNumber = StartNumber;
      parts.NameIndex = n;
      parts.NameCount = frame.NameCount;
      const std::string name = OutputName(parts);
      const std::string path = Folder + name + ".jww";

      assignment.Extract(d, j, n, Margin);
      if (jww::KindCountSum(jww::KindCounts(d)) > auxiliary) {
        // Never a device, a name the file system cannot hold, or one of the
        // drawings of this run.
        std::string refused;
        if (jww::HasColonOrControlByte(name)) {
          refused = "ファイル名に「:」か制御文字が入ります";
        } else if (jww::IsDeviceName(name)) {
          refused = "ファイル名が " + std::string(jww::DeviceNamesRule) + "になります";
        } else if (!vcl::IsValidSjis(name)) {
          refused = "ファイル名が正しい Shift-JIS になりません";
        } else if (IsListedDrawing(path)) {
          refused = "変換する図面を上書きすることになります";
        }
        if (!refused.empty()) {
          // Counted as written, as a failed save is: later frames keep their
          // numbers.
          ++UnsavedOutputs;
          ++written;
          vcl::ConsoleMessage(path + "：保存失敗　" + refused, true);
        } else {
          d.SetWriteOptions(0);
          const bool saved = d.SaveToFile(path, d.Header.Version);
          if (!saved) {
            ++UnsavedOutputs;
            vcl::ConsoleMessage(path + "：保存失敗　" + d.FailureText(), true);
          }
          if (saved) ++WrittenOutputs;
          if (saved && PrintAfter && vcl::FileExists(path)) PrintFile(path);
          ++written;
        }
      }
      assignment.Release(d);
    }
    if (!(SkipEmptyNumbers && written == 0)) ++number;
  }
  assignment.Restore(d);
  d.Header.PaperSize = paperSize;
  d.Header.PrintOriginX = printOriginX;
  d.Header.PrintOriginY = printOriginY;
}

}  // namespace separator
