#pragma once
// The composite values the command-line parser reads and the command records
// hold: a rectangle (X,Y,W,H) and a size (W,H).

#include <cstdint>

#include "ipc/rect.h"

namespace rared::cli {

using ipc::Rect;

// The value of `fence create --size W,H`; both at least 1.
struct SizeArg {
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend bool operator==(const SizeArg&, const SizeArg&) = default;
};

}  // namespace rared::cli
