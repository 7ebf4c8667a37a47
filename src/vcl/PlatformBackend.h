// The platform's own backend, which a program's main installs first thing.
#pragma once

namespace vcl {

/// Installs the backend of the platform the program was built for, with the
/// program's arguments (which a platform may take from elsewhere).
void InstallPlatformBackend(int argc, char** argv);

}  // namespace vcl
