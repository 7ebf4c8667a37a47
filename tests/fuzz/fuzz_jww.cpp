// Loads arbitrary bytes as a JWW drawing through a file, then writes what was
// loaded in several versions. Besides crashes, hangs and memory faults it
// checks that a drawing the writer wrote loads again whole.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/Records.h"

namespace {

struct TScratch {
  std::string Folder;
  std::string Input;
  std::string Output;
  std::string Images;
  TScratch() {
    char tmpl[] = "/tmp/fuzzjww-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) abort();
    Folder = std::string(tmpl) + "/";
    Input = Folder + "in.jww";
    Output = Folder + "out.jww";
    Images = Folder + "img/";
    if (mkdir(Images.c_str(), 0700) != 0) abort();
  }
  // At the end of a run; after a crash the files stay to be looked at.
  ~TScratch() {
    unlink(Input.c_str());
    unlink(Output.c_str());
    rmdir(Images.c_str());
    rmdir(Folder.c_str());
  }
};

bool WriteInput(const std::string& Path, const uint8_t* Data, size_t Size) {
  FILE* f = fopen(Path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = fwrite(Data, 1, Size, f) == Size;
  return fclose(f) == 0 && ok;
}

// A file the writer produced must load whole, with the objects it wrote and
// the images it embedded (those the write marked in the source's list), by
// name and size. The reload reads an image list of its own, without
// extracting.
void CheckReload(const std::vector<jww::TBindImageType>& Images, const std::string& Bytes, int32_t Version) {
  if (Version < 220) return;
  jww::TJwwData again;
  again.Context.KeepBindImages = true;
  const std::vector<jww::TBindImageType>& list = again.Context.BindImageList;
  jww::TBinaryReader r(Bytes);
  if (!again.LoadFromReader(r)) __builtin_trap();
  if (again.Header.Version != Version) __builtin_trap();
  if (Version >= 700) {
    size_t k = 0;
    for (const jww::TBindImageType& e : Images) {
      if (!e.Referenced) continue;
      if (k >= list.size()) __builtin_trap();
      const jww::TBindImageType& back = list[k++];
      if (back.Name != e.Name || back.Size != e.Size) __builtin_trap();
    }
    if (k != list.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TScratch scratch;
  if (!WriteInput(scratch.Input, Data, Size)) return 0;

  jww::TJwwData d;
  d.Context.BindImageFolder = scratch.Images;
  d.Context.ExtractBindImages = true;
  d.Context.KeepBindImages = true;
  d.LoadFromFile(scratch.Input);
  if (static_cast<size_t>(d.Header.EntityCount) != d.EntityOrder.size()) __builtin_trap();

  if (!d.Layers.empty()) {
    const int32_t own = d.Header.Version;
    if (d.SaveToFile(scratch.Output, own)) {
      std::string bytes;
      FILE* f = fopen(scratch.Output.c_str(), "rb");
      if (f != nullptr) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        fclose(f);
      }
      CheckReload(d.Context.BindImageList, bytes, own);
    }
    for (int32_t v : {300, 351, 420, 700}) {
      std::string out;
      bool ok = true;
      try {
        jww::TBinaryWriter w(out);
        d.SaveToWriter(w, v);
      } catch (const jww::EJwwWriteError&) {
        ok = false;
      }
      if (ok) CheckReload(d.Context.BindImageList, out, v);
    }
  }
  d.Context.DeleteBindImageFiles();
  unlink(scratch.Output.c_str());
  return 0;
}
