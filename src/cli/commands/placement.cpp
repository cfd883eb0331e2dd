/*
 * Places a window of a given size beside a reference rectangle and checks the result. place_beside
 * works in 64-bit positions; fits_work_area and as_rect then check that the rectangle lies inside
 * the work area and within 32-bit range. The gap is clamped in DIPs by snapping_gap_dip, then
 * turned into physical pixels with the monitor's DPI. A resumable walk over a fences array yields
 * the titles of fences that the placed rectangle overlaps.
 */
#include "cli/commands/placement.h"

#include <cmath>
#include <limits>

#include "ipc/rect.h"

namespace rared::cli {

namespace {

// The edge beyond a position: position + extent, in 64 bits so that no sum of
// two 32-bit values overflows.
std::int64_t far_edge(std::int64_t position, std::int32_t extent) { return position + extent; }

}  // namespace

std::string_view side_option_word(Side side) {
  switch (side) {
    case Side::Below:
      return "--below";
    case Side::Above:
      return "--above";
    case Side::RightOf:
      return "--right-of";
    case Side::LeftOf:
      return "--left-of";
  }
  // Reached only for a value outside the enum.
  return "";
}

// Int values pass; UInt passes only up to the int64 maximum, so 2^63 gives nullopt, as does any
// other kind.
std::optional<std::int64_t> json_value_as_i64(const json::Value& value) {
  if (value.kind() == json::Kind::Int) return value.as_i64();
  if (value.kind() == json::Kind::UInt &&
      value.as_u64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(value.as_u64());
  }
  return std::nullopt;
}

float monitor_dpi(const json::Value* dpi) {
  // Non-negative integers are held as unsigned; negative and fractional ones are not.
  if (dpi == nullptr || dpi->kind() != json::Kind::UInt) return kBaseDpi;
  const std::uint64_t value = dpi->as_u64();
  // A DPI that is absent, not a non-negative integer, or at most 96 falls back to kBaseDpi; 144
  // gives 144.0f.
  if (value <= 96) return kBaseDpi;
  return static_cast<float>(value);
}

// No reply gives the fallback; a negative reply gives 0, and a reply above kMaxGapDip gives
// kMaxGapDip.
std::int64_t snapping_gap_dip(const std::optional<std::int64_t>& reply) {
  if (!reply) return kFallbackGapDip;
  if (*reply < 0) return 0;
  if (*reply > kMaxGapDip) return kMaxGapDip;
  return *reply;
}

std::int32_t gap_in_physical_pixels(float dpi, std::int64_t gap_dip) {
  const float product = dpi * static_cast<float>(gap_dip);
  // Scales by dpi/kBaseDpi and rounds, so at twice kBaseDpi a gap of 8 becomes 16.
  const float gap = std::round(product / kBaseDpi);
  // The negated test also sends NaN to the maximum.
  if (!(gap < 2147483648.0f)) return std::numeric_limits<std::int32_t>::max();
  if (gap < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(gap);
}

std::optional<ipc::Rect> as_rect(const PlacedRect& rect) {
  constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
  // Only the position can leave 32-bit range; w and h are already 32-bit.
  if (rect.x < min || rect.x > max || rect.y < min || rect.y > max) return std::nullopt;
  return ipc::Rect{static_cast<std::int32_t>(rect.x), static_cast<std::int32_t>(rect.y), rect.w, rect.h};
}

PlacedRect place_beside(const ipc::Rect& r, Side side, std::int32_t gap, std::int32_t w, std::int32_t h) {
  const std::int64_t x = r.x;
  const std::int64_t y = r.y;
  switch (side) {
    case Side::Below:
      return {x, far_edge(y, r.h) + gap, w, h};
    case Side::Above:
      // Puts the new bottom edge gap above r's top: with r.y 100, gap 10 and h 50, y is 40.
      return {x, y - gap - h, w, h};
    case Side::RightOf:
      return {far_edge(x, r.w) + gap, y, w, h};
    case Side::LeftOf:
      return {x - gap - w, y, w, h};
  }
  return {x, y, r.w, r.h};
}

// The edges are inclusive, so a rectangle touching the work area's edge still fits.
bool fits_work_area(const PlacedRect& n, const ipc::Rect& a) {
  return n.x >= a.x && n.y >= a.y && far_edge(n.x, n.w) <= far_edge(a.x, a.w) &&
         far_edge(n.y, n.h) <= far_edge(a.y, a.h);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 with w 100
// against f.x 100 gives false.
bool rects_overlap(const ipc::Rect& n, const ipc::Rect& f) {
  return n.y < far_edge(f.y, f.h) && n.x < far_edge(f.x, f.w) && far_edge(n.x, n.w) > f.x && far_edge(n.y, n.h) > f.y;
}

// it.next moves past every fence examined, so the next call resumes after the last title returned.
// Fences that are not objects, fences with a string tabHost, fences whose rect is missing or
// invalid, and fences that do not overlap are skipped, as are overlapping fences without a string
// title.
std::optional<std::string> next_overlapping_fence_title(OverlappingFenceTitles& it) {
  while (it.next < it.fences.size()) {
    const json::Value& fence = it.fences[it.next++];
    if (!fence.is_object()) continue;
    const json::Value* tab_host = fence.find("tabHost");
    if (tab_host != nullptr && tab_host->is_string()) continue;
    const json::Value* rect_value = fence.find("rect");
    if (rect_value == nullptr) continue;
    auto rect = json::from_json_value<ipc::Rect>(*rect_value);
    if (!rect) continue;
    if (!rects_overlap(it.rect, *rect)) continue;
    const json::Value* title = fence.find("title");
    if (title != nullptr && title->is_string()) return std::string(title->as_string());
  }
  return std::nullopt;
}

std::vector<std::string> collect_overlapping_fence_titles(const ipc::Rect& rect, const json::Array& fences) {
  std::vector<std::string> titles;
  OverlappingFenceTitles it{rect, fences};
  while (auto title = next_overlapping_fence_title(it)) titles.push_back(std::move(*title));
  return titles;
}

}  // namespace rared::cli
