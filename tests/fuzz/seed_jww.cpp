// Writes the seed corpus of fuzz_jww: small drawings of every layout
// threshold with each kind of content, built from the file layout.
#include <cstdio>
#include <string>

#include "support/JwwBuilder.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string folder = std::string(argv[1]) + "/";
  int n = 0;
  for (int32_t v : {220, 223, 225, 230, 250, 300, 350, 351, 420, 600, 700}) {
    jww::TJwwData d;
    jwwtest::MakeSampleDrawing(d, v);
    const std::string bytes = jwwtest::TJwwBuilder::Drawing(d, v, jwwtest::SampleImages());
    FILE* f = std::fopen((folder + "seed" + std::to_string(n++) + ".jww").c_str(), "wb");
    if (f == nullptr) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return 0;
}
