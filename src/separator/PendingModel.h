// Placeholder until the drawing model lands.
#pragma once
namespace jww {
class TJwwData {};
void ClearBindImageList();
}  // namespace jww
