#pragma once
// A rectangle in physical pixels, virtual-screen coordinates.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "json/record.h"

namespace rared::ipc {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rared::ipc

namespace rared::json {

template <>
struct Record<ipc::Rect> {
  static constexpr std::string_view name = "Rect";
  static constexpr std::string_view doc =
      "A rectangle in physical pixels, virtual-screen coordinates (the primary monitor's top-left\n"
      "is 0,0; monitors to the left have negative `x`).";
  static constexpr auto fields = std::make_tuple(field("x", &ipc::Rect::x), field("y", &ipc::Rect::y),
                                                 field("w", &ipc::Rect::w), field("h", &ipc::Rect::h));
};

}  // namespace rared::json
