// Brenvolt, the drawing separator.
#include "separator/Brenvolt.h"
#include "vcl/PlatformBackend.h"

int main(int argc, char** argv) {
  vcl::InstallPlatformBackend(argc, argv);
  return separator::BrenvoltMain();
}
