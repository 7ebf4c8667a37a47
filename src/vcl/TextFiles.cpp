#include "vcl/TextFiles.h"

#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {
constexpr char kCtrlZ = 0x1A;
}

bool TTextLineReader::LoadFromFile(const std::string& Path) {
  Pos = 0;
  if (ReadWholeFile(Path, Data)) return true;
  Data.clear();
  return false;
}

bool TTextLineReader::Eof() const { return Pos >= Data.size() || Data[Pos] == kCtrlZ; }

std::string TTextLineReader::ReadLine() {
  if (Eof()) return std::string();
  const size_t end = Data.find_first_of("\r\n", Pos);
  std::string line = Data.substr(Pos, end == std::string::npos ? std::string::npos : end - Pos);
  const size_t lf = end == std::string::npos ? std::string::npos : Data.find('\n', end);
  Pos = lf == std::string::npos ? Data.size() : lf + 1;
  return line;
}

bool WriteTextLines(const std::string& Path, const std::vector<std::string>& Lines) {
  std::string content;
  size_t total = 0;
  for (const std::string& l : Lines) total += l.size() + 2;
  content.reserve(total);
  for (const std::string& l : Lines) {
    content += l;
    content += "\r\n";
  }
  TFile f;
  if (!f.Open(Path, TFile::TMode::CreateTruncate)) return false;
  const bool written = f.Write(content.data(), content.size());
  const bool closed = f.Close();
  if (written && closed) return true;
  DeleteFile(Path);
  return false;
}

}  // namespace vcl
