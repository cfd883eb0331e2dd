#pragma once
// A rectangle in physical pixels, virtual-screen coordinates.

#include <cstdint>

namespace rared::ipc {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rared::ipc
