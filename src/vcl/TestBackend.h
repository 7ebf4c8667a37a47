// The scripted backend for tests: the program's path and arguments, answers
// to message boxes and the folder dialog, registry values, special folders
// and key states are set beforehand; drops, clicks and key presses are queued
// as events that the message loop (or the next ProcessMessages) delivers;
// status texts, message boxes and program starts are recorded.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vcl/Backend.h"

namespace vcl {

class TTestBackend : public TBackend {
 public:
  struct TMessageBox {
    std::string Msg;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
  };
  struct TProgramStart {
    std::string Verb, File, Parameters, Directory;
    int ShowCmd;
  };
  struct TSaveDialogCall {
    std::string Title, InitialDir, FileName;
    TOpenOptions Options;
  };

  // Set beforehand.
  std::string ExePath = "/opt/test/Program.exe";
  std::vector<std::string> Args;
  /// Answers to the message boxes in turn; DefaultAnswer once they run out.
  std::deque<TModalResult> Answers;
  TModalResult DefaultAnswer = mrNo;
  /// File names the folder dialog returns in turn; an empty optional cancels.
  std::deque<std::optional<std::string>> SaveDialogResults;
  std::map<std::tuple<HKEY, std::string, std::string>, std::string> RegistryValues;
  std::map<int, std::string> SpecialFolders;
  bool ShellExecuteSucceeds = true;
  std::optional<TDateTime> FixedNow;
  /// When the queued events run out with the main form still open, close it
  /// as a user would.
  bool CloseWhenIdle = true;

  // Queued events, delivered in order.
  void QueueEvent(std::function<void()> Event) { Events.push_back(std::move(Event)); }
  /// Files dropped onto the main form.
  void QueueDrop(std::vector<std::string> Names);
  /// A key pressed in the main form (Esc, Enter).
  void QueuePress(int VirtualKey);
  void SetKeyDown(int VirtualKey, bool Down);
  /// Drops the files onto Form now; the drop handle it got.
  HDROP Drop(TForm& Form, std::vector<std::string> Names);

  // Recorded.
  std::vector<std::string> StatusTexts;
  std::vector<TMessageBox> MessageBoxes;
  std::vector<TProgramStart> ProgramStarts;
  std::vector<TSaveDialogCall> SaveDialogCalls;
  std::vector<TForm*> FormsShown;
  std::vector<TForm*> FormsClosed;
  std::set<TForm*> DropTargets;
  std::vector<HDROP> FinishedDrops;
  int ProcessMessagesCalls = 0;
  /// The problems told to a user who sees no window, in order: each
  /// ConsoleMessage of a problem, and each refused argument as the argument,
  /// "：" and the reason.
  std::vector<std::string> Problems;
  /// The loop ended because the main form refused to close when idle.
  bool LeftOpen = false;

  std::string ProgramFilePath() override { return ExePath; }
  std::vector<std::string> Arguments() override { return Args; }
  void FormShown(TForm& Form) override { FormsShown.push_back(&Form); }
  void FormClosed(TForm& Form) override { FormsClosed.push_back(&Form); }
  void StateChanged(TControl& Control) override;
  void RunMessageLoop(TApplication& App) override;
  void ProcessMessages(TApplication& App) override;
  void DragAcceptFiles(TForm& Form, bool Accept) override;
  const std::vector<std::string>* DroppedFiles(HDROP Drop) override;
  void DragFinish(HDROP Drop) override;
  TModalResult MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) override;
  bool ExecuteSaveDialog(TSaveDialog& Dialog) override;
  bool RegistryKeyExists(HKEY Root, const std::string& Key) override;
  bool RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name, std::string& Value) override;
  bool SpecialFolderPath(int Folder, std::string& Path) override;
  bool ShellExecute(TForm* Owner, const std::string& Verb, const std::string& File, const std::string& Parameters,
                    const std::string& Directory, int ShowCmd) override;
  bool KeyDown(int VirtualKey) override { return KeysDown.count(VirtualKey) > 0; }
  void ConsoleMessage(const std::string& Text, bool Problem) override {
    if (Problem) Problems.push_back(Text);
  }
  void ArgumentRefused(int Index, const std::string& Reason) override {
    if (Index >= 1 && static_cast<size_t>(Index) <= Args.size()) Problems.push_back(Args[Index - 1] + "：" + Reason);
  }
  TDateTime Now() override { return FixedNow ? *FixedNow : TBackend::Now(); }

 private:
  std::deque<std::function<void()>> Events;
  std::set<int> KeysDown;
  std::map<HDROP, std::vector<std::string>> Drops;
  HDROP NextDrop = 1;
};

/// Installs a backend for the lifetime of a scope and removes it afterwards.
class TScopedBackend {
 public:
  explicit TScopedBackend(TBackend& Backend) : Previous(CurrentBackend()) { SetBackend(&Backend); }
  ~TScopedBackend() { SetBackend(Previous); }
  TScopedBackend(const TScopedBackend&) = delete;
  TScopedBackend& operator=(const TScopedBackend&) = delete;

 private:
  TBackend* Previous;
};

}  // namespace vcl
