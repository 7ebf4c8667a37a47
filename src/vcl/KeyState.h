// The keyboard's state at this moment, independent of the window messages.
#pragma once

#include <cstdint>

namespace vcl {

inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;

/// The high bit (the result is negative) is set while the key is down.
int16_t GetAsyncKeyState(int VirtualKey);

}  // namespace vcl
