#pragma once
// Placing a fence beside another one: the arithmetic in physical pixels and
// the reading of the members of replies that it needs. Only
// fetch_fence_geometry sends a request.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/error.h"
#include "ipc/rect.h"
#include "ipc/run_context.h"
#include "json/value.h"

namespace rared::cli {

// What the placement commands read of a fence: its id (the reply's, or the
// selector as typed when the reply has none) and its window rectangle.
struct FenceGeometry {
  std::string id;
  ipc::Rect rect;
};

// Sends fences.get for the selector. A fence without a readable `rect` (its
// monitor is disconnected) fails with `unsupported`.
ipc::IpcResult<FenceGeometry> fetch_fence_geometry(const ipc::RunContext& ctx, const std::string& selector);

// The sides of a relative create, in the order the options are looked at.
enum class Side : std::uint8_t { Below, Above, RightOf, LeftOf };

// "--below", "--above", "--right-of", "--left-of".
std::string_view side_option_word(Side side);

inline constexpr float kBaseDpi = 96.0f;
inline constexpr std::int64_t kFallbackGapDip = 8;
inline constexpr std::int64_t kMaxGapDip = 64;

// The result of a reply as a signed 64-bit integer when it is a JSON integer
// in that range.
std::optional<std::int64_t> json_value_as_i64(const json::Value& value);

// A monitor's `dpi` member (or nullptr) as the DPI to compute with: a
// non-negative integer, at least 96; anything else gives 96.
float monitor_dpi(const json::Value* dpi);

// The snapping gap in device-independent pixels: the reply's integer clamped
// to 0..64, or 8 when there was no integer.
std::int64_t snapping_gap_dip(const std::optional<std::int64_t>& reply);

// dpi × gap ÷ 96 in 32-bit floats, rounded half away from zero; a value
// beyond the signed 32-bit range gives its largest value.
std::int32_t gap_in_physical_pixels(float dpi, std::int64_t gap_dip);

// A computed rectangle: its corner may lie beyond the 32-bit range of a Rect.
struct PlacedRect {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend bool operator==(const PlacedRect&, const PlacedRect&) = default;
};

// The rectangle as a Rect, or nothing when x or y does not fit in 32 bits.
std::optional<ipc::Rect> as_rect(const PlacedRect& rect);

// The new fence's rectangle (w × h) beside the reference rectangle at the
// gap, computed without overflow.
PlacedRect place_beside(const ipc::Rect& reference, Side side, std::int32_t gap, std::int32_t w, std::int32_t h);

// Whether the rectangle lies inside the work area (edges may coincide); the
// edges are compared as true values, not wrapped to 32 bits.
bool fits_work_area(const PlacedRect& rect, const ipc::Rect& work_area);

// Whether two rectangles share at least one pixel (touching edges do not);
// the far edges are summed without overflow.
bool rects_overlap(const ipc::Rect& a, const ipc::Rect& b);

// A walk over the elements of a `fences.list` result.
struct OverlappingFenceTitles {
  ipc::Rect rect;
  const json::Array& fences;
  std::size_t next = 0;
};

// The title of the next fence whose window overlaps `it.rect`. Elements that
// are not objects, tabs hosted in another fence (string `tabHost`), fences
// without a readable `rect` and overlapping fences without a string title are
// passed over.
std::optional<std::string> next_overlapping_fence_title(OverlappingFenceTitles& it);

// Every title the iterator yields, in list order.
std::vector<std::string> collect_overlapping_fence_titles(const ipc::Rect& rect, const json::Array& fences);

}  // namespace rared::cli
