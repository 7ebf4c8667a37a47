/*
 * Implements the test backend. It records what the program asks of the platform (status texts,
 * message boxes, save dialogs, program starts, finished drops) and answers from queues and tables
 * that a test fills beforehand. Queued events run inside RunMessageLoop or ProcessMessages, so
 * drops and key presses reach the main form as they would from the user. Registry values and
 * special folders come from maps keyed as the calls name them.
 */
#include "vcl/TestBackend.h"

namespace vcl {

void TTestBackend::QueueDrop(std::vector<std::string> Names) {
  QueueEvent([this, Names = std::move(Names)]() mutable {
    // The main form is looked up when the event runs, not when it is queued; with none, the drop
    // is dropped.
    if (TForm* f = Application().MainForm()) Drop(*f, std::move(Names));
  });
}

void TTestBackend::QueuePress(int VirtualKey) {
  QueueEvent([VirtualKey] {
    if (TForm* f = Application().MainForm()) f->DialogKey(VirtualKey);
  });
}

void TTestBackend::SetKeyDown(int VirtualKey, bool Down) {
  if (Down) {
    KeysDown.insert(VirtualKey);
  } else {
    KeysDown.erase(VirtualKey);
  }
}

HDROP TTestBackend::Drop(TForm& Form, std::vector<std::string> Names) {
  // When the form does not accept files, no handle is made, no message is sent and the names are
  // not kept.
  if (!DropTargets.count(&Form)) return 0;
  // Handles count up from NextDrop, so each drop gets its own.
  const HDROP h = NextDrop++;
  Drops[h] = std::move(Names);
  TMessage m;
  m.Msg = WM_DROPFILES;
  m.WParam = h;
  Form.Dispatch(m);
  return h;
}

void TTestBackend::StateChanged(TControl& Control) {
  // Only status-bar changes are recorded, each text in the order shown.
  if (Control.Kind() == TControlKind::StatusBar) StatusTexts.push_back(static_cast<TStatusBar&>(Control).SimpleText());
}

void TTestBackend::RunMessageLoop(TApplication& App) {
  while (!App.Terminated()) {
    // Queued events run one at a time, and the idle check waits until none is left.
    if (!Events.empty()) {
      auto event = std::move(Events.front());
      Events.pop_front();
      event();
      continue;
    }
    TForm* main = App.MainForm();
    // Once the queue is empty, CloseWhenIdle closes a shown main form; if the run is still not
    // over, LeftOpen records that and the loop ends anyway.
    if (CloseWhenIdle && main && main->Showing()) main->Close();
    if (!App.Terminated()) {
      LeftOpen = true;
      App.Terminate();
    }
  }
}

void TTestBackend::ProcessMessages(TApplication&) {
  ++ProcessMessagesCalls;
  // Only what waits now; events queued by these run at the next call.
  std::deque<std::function<void()>> now;
  // Swapping first means events queued by these handlers wait for the next call.
  now.swap(Events);
  for (auto& event : now) event();
}

void TTestBackend::DragAcceptFiles(TForm& Form, bool Accept) {
  if (Accept) {
    DropTargets.insert(&Form);
  } else {
    DropTargets.erase(&Form);
  }
}

const std::vector<std::string>* TTestBackend::DroppedFiles(HDROP Drop) {
  auto it = Drops.find(Drop);
  return it == Drops.end() ? nullptr : &it->second;
}

void TTestBackend::DragFinish(HDROP Drop) {
  // Only a live handle is recorded, so finishing one drop twice records it once.
  if (Drops.erase(Drop)) FinishedDrops.push_back(Drop);
}

TModalResult TTestBackend::MessageDlg(const std::string& Msg, TMsgDlgType Type, TMsgDlgButtons Buttons) {
  MessageBoxes.push_back({Msg, Type, Buttons});
  // A box without Yes or No returns mrOk without using a queued answer.
  if (!(Buttons & (mbYes | mbNo))) return mrOk;
  if (Answers.empty()) return DefaultAnswer;
  const TModalResult r = Answers.front();
  Answers.pop_front();
  return r;
}

bool TTestBackend::ExecuteSaveDialog(TSaveDialog& Dialog) {
  SaveDialogCalls.push_back({Dialog.Title, Dialog.InitialDir, Dialog.FileName, Dialog.Options});
  // An empty queue or an empty entry means the user cancelled, and FileName stays as it was.
  if (SaveDialogResults.empty()) return false;
  std::optional<std::string> r = SaveDialogResults.front();
  SaveDialogResults.pop_front();
  if (!r) return false;
  Dialog.FileName = *r;
  return true;
}

bool TTestBackend::RegistryKeyExists(HKEY Root, const std::string& Key) {
  // A key exists only when some value is stored under it, so the table is searched value by value.
  for (const auto& [k, v] : RegistryValues) {
    if (std::get<0>(k) == Root && std::get<1>(k) == Key) return true;
  }
  return false;
}

bool TTestBackend::RegistryReadString(HKEY Root, const std::string& Key, const std::string& Name,
                                      std::string& Value) {
  auto it = RegistryValues.find({Root, Key, Name});
  if (it == RegistryValues.end()) return false;
  Value = it->second;
  return true;
}

bool TTestBackend::SpecialFolderPath(int Folder, std::string& Path) {
  auto it = SpecialFolders.find(Folder);
  if (it == SpecialFolders.end()) return false;
  Path = it->second;
  return true;
}

bool TTestBackend::ShellExecute(TForm*, const std::string& Verb, const std::string& File,
                                const std::string& Parameters, const std::string& Directory, int ShowCmd) {
  ProgramStarts.push_back({Verb, File, Parameters, Directory, ShowCmd});
  return ShellExecuteSucceeds;
}

}  // namespace vcl
