// Kalvoring, the frame tool that Jw_cad starts as an external transformation.
#include "frametool/Kalvoring.h"
#include "vcl/PlatformBackend.h"

int main(int argc, char** argv) {
  vcl::InstallPlatformBackend(argc, argv);
  return frametool::KalvoringMain();
}
