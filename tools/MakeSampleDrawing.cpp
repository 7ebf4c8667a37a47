// Writes the sample drawing: MakeSampleDrawing <file.jww>
#include <cstdio>
#include <string>

#include "SampleDrawings.h"
#include "vcl/Encoding.h"

int main(int argc, char** argv) {
  std::string path;
  // The path is converted from UTF-8 to Shift_JIS before use; one that fails to convert gets the
  // usage message and exit code 2, like a wrong argument count.
  if (argc != 2 || !vcl::Utf8ToSjis(argv[1], path)) {
    std::fprintf(stderr, "usage: MakeSampleDrawing <file.jww>\n");
    return 2;
  }
  jww::TJwwData d;
  sample::BuildSampleDrawing(d);
  if (!sample::WriteDrawing(d, path, 600)) {
    std::fprintf(stderr, "MakeSampleDrawing: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
