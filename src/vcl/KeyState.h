// The keyboard's state at this moment, independent of the window messages.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;

/// The high bit (the result is negative) is set while the key is down.
int16_t GetAsyncKeyState(int VirtualKey);

/// What stood in for the Esc key once GetAsyncKeyState reported it down: on a
/// platform that takes signals as that key, the signal's name ("Ctrl-C",
/// "SIGTERM", "SIGHUP"); "" for the key itself.
std::string EscapeStandIn();

}  // namespace vcl
