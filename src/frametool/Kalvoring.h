// The start of Kalvoring: the application object, the window and the message
// loop. The program's main installs the platform's backend first.
#pragma once

namespace frametool {

/// Runs Kalvoring until its window closes; the program's exit code.
int KalvoringMain();

}  // namespace frametool
