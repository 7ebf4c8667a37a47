// The start of Brenvolt: the application object, the main window and the
// message loop. The program's main installs the platform's backend first.
#pragma once

namespace separator {

/// Runs Brenvolt until its window closes; the program's exit code.
int BrenvoltMain();

}  // namespace separator
