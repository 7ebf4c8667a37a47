// Loading a drawing from a file and saving it. The reader and writer raise
// on the first failure; these two drivers catch it and report a Boolean.
#include <new>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "jww/TextNumbers.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace jww {

bool TJwwData::LoadFromReader(TBinaryReader& Reader) {
  Reset();
  LastFailure = {};
  bool ok = false;
  try {
    ReadHeader(Reader);
    if (Header.Version < kMinReadVersion) {
      LastFailure.Fault = TJwwFault::OldVersion;
      return false;
    }
    ReadObjects(Reader);
    ok = true;
  } catch (const EJwwReadError& e) {
    LastFailure = {e.Fault, e.System};
  } catch (const std::bad_alloc&) {
    LastFailure = {TJwwFault::OutOfMemory, {}};
  }
  // Also after a failure: the block usage of what was read.
  BuildBlockTree();
  return ok;
}

bool TJwwData::LoadFromFile(const std::string& FileName) {
  Reset();
  vcl::TFile f;
  if (!f.Open(FileName, vcl::TFile::TMode::Read)) {
    LastFailure = {TJwwFault::CannotOpen, f.Error()};
    return false;
  }
  bool ok = false;
  // Memory that runs out also in the reader's buffer or in the block usage
  // of what was read fails the load like a damaged drawing.
  try {
    TBinaryReader reader(f);
    ok = LoadFromReader(reader);
  } catch (const std::bad_alloc&) {
    LastFailure = {TJwwFault::OutOfMemory, {}};
  }
  f.Close();
  return ok;
}

void TJwwData::SaveToWriter(TBinaryWriter& Writer, int32_t Version) {
  Header.Signature = "JwwData.";
  WriteHeader(Writer, Version);
  WriteObjects(Writer, Version);
  Writer.Flush();
}

bool TJwwData::SaveToFile(const std::string& FileName, int32_t Version) {
  Header.Signature = "JwwData.";
  // Written under a new name and renamed over FileName only when complete,
  // so that a run ended while saving never leaves a partial drawing under
  // the name, and a failed save leaves an earlier file of that name as it
  // was.
  LastFailure = {};
  bool created = false;
  const vcl::TReplaceOutcome r = vcl::ReplaceFile(FileName, [&](vcl::TFile& f) {
    created = true;
    try {
      TBinaryWriter writer(f);
      SaveToWriter(writer, Version);
      return true;
    } catch (const EJwwWriteError& e) {
      LastFailure = {e.Fault, e.System};
    } catch (const std::bad_alloc&) {
      LastFailure = {TJwwFault::OutOfMemory, {}};
    }
    return false;
  });
  switch (r.Result) {
    case vcl::TReplaceResult::Replaced:
      return true;
    case vcl::TReplaceResult::Failed:
      // Written whole, but the close failed.
      if (LastFailure.Fault == TJwwFault::None) LastFailure = {TJwwFault::WriteError, r.Reason};
      break;
    case vcl::TReplaceResult::Kept:
      LastFailure = {created ? TJwwFault::CannotRename : TJwwFault::CannotCreate, r.Reason};
      break;
  }
  return false;
}

std::string TJwwData::FailureText() const {
  std::string text;
  switch (LastFailure.Fault) {
    case TJwwFault::None: return text;
    case TJwwFault::CannotOpen: text = "開けません"; break;
    case TJwwFault::ReadError: text = "読み込み中にエラーが起きました"; break;
    case TJwwFault::ShortFile: text = "ファイルが途中で終わっています"; break;
    case TJwwFault::Damaged: text = "図面のデータが壊れています"; break;
    case TJwwFault::OldVersion:
      text = "バージョン" + IntToText(Header.Version) + "の図面は読めません（読めるのはバージョン" +
             IntToText(kMinReadVersion) + "から）";
      break;
    case TJwwFault::UnicodeText: text = "Unicode の図面は読めません（文字が UTF-16 で保存されています）"; break;
    case TJwwFault::Stopped: text = "中断しました"; break;
    case TJwwFault::OutOfMemory: text = "メモリが足りません"; break;
    case TJwwFault::CannotCreate: text = "ファイルを作れません"; break;
    case TJwwFault::WriteError: text = "書き込めません"; break;
    case TJwwFault::TooLongText:
      text = IntToText(static_cast<int32_t>(kMaxArchiveStringLength)) + "バイトを超える文字列は保存できません";
      break;
    case TJwwFault::ImageMissing: text = "埋め込み画像を用意できないため保存しません"; break;
    case TJwwFault::CannotRename: text = "書き終えたファイルに名前を付けられません"; break;
  }
  if (!LastFailure.System.empty()) text += "：" + LastFailure.System;
  return text;
}

}  // namespace jww
