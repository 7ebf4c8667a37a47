#include "vcl/TextFiles.h"

#include <algorithm>
#include <utility>

#include "vcl/Files.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {
constexpr char kCtrlZ = 0x1A;
constexpr size_t kBlockSize = 65536;
}  // namespace

bool TTextLineReader::LoadFromFile(const std::string& Path, uint64_t MaxBytes) {
  Block.clear();
  Pos = 0;
  ReadFailed = false;
  Limited = MaxBytes > 0;
  Left = MaxBytes;
  return File.Open(Path, TFile::TMode::Read);
}

bool TTextLineReader::Fill() {
  if (Pos < Block.size()) return true;
  Block.clear();
  Pos = 0;
  if (!File.IsOpen()) return false;
  size_t want = kBlockSize;
  if (Limited) want = static_cast<size_t>(std::min<uint64_t>(want, Left));
  int64_t n = 0;
  if (want > 0) {
    Block.resize(want);
    n = File.Read(Block.data(), want);
  }
  if (n <= 0) {
    ReadFailed = n < 0;
    Block.clear();
    File.Close();
    return false;
  }
  Block.resize(static_cast<size_t>(n));
  if (Limited) Left -= static_cast<uint64_t>(n);
  return true;
}

bool TTextLineReader::Eof() { return !Fill() || Block[Pos] == kCtrlZ; }

std::string TTextLineReader::ReadLine() {
  std::string line;
  if (Eof()) return line;
  // The text up to the first CR or LF, over as many blocks as it takes; once
  // it is longer than MaxLineBytes only the line's end is looked for.
  char end = 0;
  bool tooLong = false;
  while (Fill()) {
    const char* p = Block.data() + Pos;
    const char* stop = p + (Block.size() - Pos);
    const char* q = p;
    while (q < stop && *q != '\r' && *q != '\n') ++q;
    const size_t n = static_cast<size_t>(q - p);
    if (!tooLong && n > MaxLineBytes - line.size()) {
      tooLong = true;
      line.clear();
    }
    if (!tooLong) line.append(p, n);
    Pos += n;
    if (q < stop) {
      end = *q;
      ++Pos;
      break;
    }
  }
  // A CR ends the line alone or with the LF right after it, which may begin
  // the next block.
  if (end == '\r' && Fill() && Block[Pos] == '\n') ++Pos;
  return line;  // empty when too long
}

TFileResult WriteTextLines(const std::string& Path, const std::vector<std::string>& Lines) {
  std::string content;
  size_t total = 0;
  for (const std::string& l : Lines) total += l.size() + 2;
  content.reserve(total);
  for (const std::string& l : Lines) {
    content += l;
    content += "\r\n";
  }
  // The old file is whole whatever went wrong: the new lines never took its
  // name, and the settings it holds are worth more than the defaults.
  TReplaceOutcome r = ReplaceFile(Path, content, true);
  return {r.Result == TReplaceResult::Replaced, std::move(r.Reason)};
}

std::string SettingsFileName() {
  const std::string exe = Application().ExeName();
  return exe.empty() ? std::string() : ChangeFileExt(exe, ".dat");
}

std::string SettingsNotSavedLine(const std::string& Path, const std::string& Why) {
  if (Path.empty()) return "設定を保存できません：プログラムのフォルダ名を Shift-JIS で表せません";
  return Path + "：設定を保存できません" + (Why.empty() ? "" : "：" + Why);
}

}  // namespace vcl
