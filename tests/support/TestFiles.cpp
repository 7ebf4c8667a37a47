/*
 * Implements the test helpers: a folder made by mkdtemp and removed with everything in it when its
 * owner goes, whole-file byte reads and writes, and a scoped file-size limit that lowers the soft
 * RLIMIT_FSIZE and ignores SIGXFSZ until the destructor puts both back.
 */
#include "support/TestFiles.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "jww/Records.h"

namespace jwwtest {

TTempDir::TTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "jwwtest-XXXXXX").string();
  // mkdtemp fills in the XXXXXX inside tmpl's own buffer, so tmpl names the new folder afterwards;
  // a failure throws so no test runs without its folder.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Folder = tmpl + "/";
}

TTempDir::~TTempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(Folder, ec);
}

bool WriteFileBytes(const std::string& Path, std::string_view Bytes) {
  std::ofstream f(Path, std::ios::binary | std::ios::trunc);
  f.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return static_cast<bool>(f.flush());
}

std::string ReadFileBytes(const std::string& Path) {
  std::ifstream f(Path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool PathExists(const std::string& Path) {
  std::error_code ec;
  // symlink_status looks at a link itself, so a dangling link still counts as existing; any error
  // counts as absent.
  return std::filesystem::symlink_status(Path, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

void ExtractImagesInto(jww::TJwwContext& Context, const std::string& Folder) {
  Context.BindImageFolder = Folder;
  Context.ExtractBindImages = true;
  Context.KeepBindImages = true;
  Context.ClearBindImageList();
}

TFileSizeLimit::TFileSizeLimit(unsigned long Bytes) {
  // Ignored, SIGXFSZ no longer ends the process, and a write past the limit fails with EFBIG
  // instead.
  OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  OldSoft = r.rlim_cur;
  r.rlim_cur = Bytes;
  ::setrlimit(RLIMIT_FSIZE, &r);
}

TFileSizeLimit::~TFileSizeLimit() {
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = OldSoft;
  ::setrlimit(RLIMIT_FSIZE, &r);
  // The old limit is restored before the old handler, so no write past the lowered limit can meet
  // the default handler.
  std::signal(SIGXFSZ, OldHandler);
}

}  // namespace jwwtest
