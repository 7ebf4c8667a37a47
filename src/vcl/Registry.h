// Read-only access to the system registry. On a platform without one every
// key is missing.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Controls.h"

namespace vcl {

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

class TRegistry : public TObject {
 public:
  HKEY RootKey = HKEY_CURRENT_USER;

  /// Opens Key under RootKey for reading, never creating it; false when it
  /// does not exist or cannot be read.
  bool OpenKeyReadOnly(const std::string& Key);
  /// The text value Name ("" for the key's default value) of the open key;
  /// false, and Value "", when there is none or it cannot be read.
  bool ReadString(const std::string& Name, std::string& Value);
  void CloseKey();
  ~TRegistry() override { CloseKey(); }

 private:
  bool IsOpen = false;
  std::string CurrentKey;
};

}  // namespace vcl
