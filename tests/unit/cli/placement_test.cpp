// The arithmetic of placing a fence beside another one.

#include <gtest/gtest.h>

#include <limits>

#include "cli/commands/placement.h"

namespace rared::cli {
namespace {

using ipc::Rect;

// GapCase: one row of the gap table, with the monitor's dpi member as JSON, the configured gap in
// DIPs (nullopt when none is set) and the expected gap in physical pixels.
struct GapCase {
  json::Value dpi;  // the monitor's member; null stands for a missing one
  // With nullopt the table expects 8 at 96 DPI. At 96 DPI a gap of 100 gives 64 and -5 gives 0,
  // and 64 at 192 DPI gives 128, so the gap is held to 0..64 DIPs before scaling.
  std::optional<std::int64_t> gap;
  std::int32_t physical;
};

class Gap : public ::testing::TestWithParam<GapCase> {};

// The three helpers are chained the way a caller chains them: read the DPI from the monitor's
// member, settle the gap in DIPs, then scale it to physical pixels.
TEST_P(Gap, InPhysicalPixels) {
  const GapCase& c = GetParam();
  // A JSON null is passed as a null pointer, so monitor_dpi sees a missing member rather than a
  // present null.
  const float dpi = monitor_dpi(c.dpi.is_null() ? nullptr : &c.dpi);
  EXPECT_EQ(gap_in_physical_pixels(dpi, snapping_gap_dip(c.gap)), c.physical);
}

// The expected value is gap × dpi / 96, rounded: 8 at 144 gives 12 and 3 at 144 gives 4.5, so 5. A
// DPI of 72, 0, -144, the float 144.0, the string "144" and a missing member all give 8, the
// 96-DPI result. The largest uint64 DPI with a gap of 64 saturates at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, Gap,
                         ::testing::Values(GapCase{json::Value(144), 8, 12}, GapCase{json::Value(120), 8, 10},
                                           GapCase{json::Value(144), 3, 5},  // 4.5 rounds away from zero
                                           GapCase{json::Value(120), 5, 6},  // 6.25
                                           GapCase{json::Value(168), 1, 2},  // 1.75
                                           GapCase{json::Value(72), 8, 8}, GapCase{json::Value(0), 8, 8},
                                           GapCase{json::Value(-144), 8, 8}, GapCase{json::Value(144.0), 8, 8},
                                           GapCase{json::Value("144"), 8, 8}, GapCase{json::Value(), 8, 8},
                                           GapCase{json::Value(96), 100, 64}, GapCase{json::Value(96), -5, 0},
                                           GapCase{json::Value(96), std::nullopt, 8},
                                           GapCase{json::Value(192), 64, 128},
                                           // A DPI so large that the gap passes the 32-bit range.
                                           GapCase{json::Value(std::numeric_limits<std::uint64_t>::max()), 64,
                                                   std::numeric_limits<std::int32_t>::max()}));

// Only JSON integers that fit in int64 convert. 8.0 is a float and is refused like 8.5, and the
// largest uint64 does not fit.
TEST(GapReply, OnlyIntegersCount) {
  EXPECT_EQ(json_value_as_i64(json::Value(8)), 8);
  EXPECT_EQ(json_value_as_i64(json::Value(-5)), -5);
  EXPECT_EQ(json_value_as_i64(json::Value(8.5)), std::nullopt);
  EXPECT_EQ(json_value_as_i64(json::Value(8.0)), std::nullopt);
  EXPECT_EQ(json_value_as_i64(json::Value("8")), std::nullopt);
  EXPECT_EQ(json_value_as_i64(json::Value()), std::nullopt);
  EXPECT_EQ(json_value_as_i64(json::Value(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
}

// The reference spans x 100..500 and y 100..400. Below: y = 100 + 300 + 12 = 412. RightOf: x = 100
// + 400 + 12 = 512. The other coordinate is copied from the reference.
TEST(PlaceBeside, EachSide) {
  const Rect r{100, 100, 400, 300};
  EXPECT_EQ(place_beside(r, Side::Below, 12, 400, 300), (PlacedRect{100, 412, 400, 300}));
  // Above subtracts the gap and the new height: 100 − 12 − 300 = −212. With a height of 50 the
  // same sum gives 38.
  EXPECT_EQ(place_beside(r, Side::Above, 12, 400, 300), (PlacedRect{100, -212, 400, 300}));
  EXPECT_EQ(place_beside(r, Side::RightOf, 12, 400, 300), (PlacedRect{512, 100, 400, 300}));
  EXPECT_EQ(place_beside(r, Side::LeftOf, 12, 400, 300), (PlacedRect{-312, 100, 400, 300}));
  // The new size moves the fence away on the sides before the reference.
  EXPECT_EQ(place_beside(r, Side::Above, 12, 200, 50), (PlacedRect{100, 38, 200, 50}));
  // LeftOf subtracts the gap and the new width: 100 − 12 − 200 = −112.
  EXPECT_EQ(place_beside(r, Side::LeftOf, 12, 200, 50), (PlacedRect{-112, 100, 200, 50}));
}

// PlacedRect keeps 64-bit coordinates so that sums past the int32 range are not lost, and as_rect
// narrows to an ipc::Rect only when every field fits.
TEST(PlaceBeside, SumsBeyondThirtyTwoBitsKeepTheirValue) {
  constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
  const PlacedRect below = place_beside(Rect{0, static_cast<std::int32_t>(max), 10, 10}, Side::Below, 0, 10, 10);
  EXPECT_EQ(below.y, max + 10);
  EXPECT_EQ(as_rect(below), std::nullopt);
  const PlacedRect left = place_beside(Rect{static_cast<std::int32_t>(min), 0, 10, 10}, Side::LeftOf, 64,
                                       static_cast<std::int32_t>(max), 10);
  // INT32_MIN − 64 − INT32_MAX: the gap and the new width are both taken off the reference's x.
  EXPECT_EQ(left.x, min - 64 - max);
  EXPECT_EQ(as_rect(left), std::nullopt);
  // At the ends of the range the rectangle still is one.
  EXPECT_EQ(as_rect(PlacedRect{max, min, 1, 1}),
            (Rect{static_cast<std::int32_t>(max), static_cast<std::int32_t>(min), 1, 1}));
  // One below INT32_MIN, so there is no Rect.
  EXPECT_EQ(as_rect(PlacedRect{min - 1, 0, 1, 1}), std::nullopt);
}

// Containment is inclusive: 1520 + 400 = 1920 lands on the right edge and passes, while 1521 gives
// 1921 and fails. Row 1112 fails because 1112 + 300 = 1412 is past 1040. The last case uses an
// area at negative x, where −1900 + 300 = −1600 lies inside −1920..0.
TEST(WorkArea, EdgesMayCoincide) {
  const Rect area{0, 0, 1920, 1040};
  EXPECT_TRUE(fits_work_area(PlacedRect{1520, 0, 400, 300}, area));  // right edge on the area's right edge
  EXPECT_TRUE(fits_work_area(PlacedRect{0, 0, 1920, 1040}, area));
  EXPECT_FALSE(fits_work_area(PlacedRect{1521, 0, 400, 300}, area));
  EXPECT_FALSE(fits_work_area(PlacedRect{0, -1, 400, 300}, area));
  EXPECT_FALSE(fits_work_area(PlacedRect{-1, 0, 400, 300}, area));
  EXPECT_FALSE(fits_work_area(PlacedRect{100, 1112, 400, 300}, area));
  EXPECT_TRUE(fits_work_area(PlacedRect{-1900, 10, 300, 200}, Rect{-1920, 0, 1920, 1040}));
  // Far edges past the 32-bit range do not wrap around into the area.
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  // 100 + INT32_MAX would wrap if computed in 32 bits, and a wrapped value would look as if it
  // were inside the area.
  EXPECT_FALSE(fits_work_area(PlacedRect{100, 412, max, 100}, area));
  EXPECT_FALSE(fits_work_area(PlacedRect{100, 412, 100, max}, area));
  // The y field itself is one past INT32_MAX, which only the 64-bit PlacedRect can hold.
  EXPECT_FALSE(fits_work_area(PlacedRect{100, std::int64_t{max} + 1, 100, 100}, area));
}

// The right and bottom edges are exclusive: n covers 100..199, so a rect starting at 200 only
// touches it, while one starting at 199 shares a column.
TEST(Overlap, TouchingIsNotOverlapping) {
  const Rect n{100, 100, 100, 100};
  EXPECT_FALSE(rects_overlap(n, Rect{200, 100, 50, 50}));  // touches on the right
  EXPECT_FALSE(rects_overlap(n, Rect{100, 0, 50, 100}));   // touches above
  EXPECT_TRUE(rects_overlap(n, Rect{199, 100, 50, 50}));   // one pixel
  EXPECT_TRUE(rects_overlap(n, Rect{0, 0, 500, 500}));     // encloses
  // Far edges past the 32-bit range still lie beyond the other rectangle.
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  // 512 + INT32_MAX overflows int32. The far edge must still count as beyond 610, in both argument
  // orders.
  EXPECT_TRUE(rects_overlap(Rect{512, 100, max, 300}, Rect{600, 100, 10, 10}));
  EXPECT_TRUE(rects_overlap(Rect{600, 100, 10, 10}, Rect{512, 100, max, 300}));
}

// Expected: "Notes" (a 0..150 array rect) and "Tools" (an object rect at 150,150) overlap. Skipped
// are the non-object entry, "Tab" with a string tabHost, "Far" which does not overlap, "Lost" with
// a null rect, and the numeric title 7. "Host" has a null tabHost and stays. Titles come out in
// list order.
TEST(Overlap, CollectsTitlesInListOrder) {
  json::Array fences = {
      json::Value("not an object"),
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Notes");
        f.set("rect", json::Value::array({0, 0, 150, 150}));
        return f;
      }(),
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Tab");
        f.set("tabHost", "abc");
        f.set("rect", json::Value::array({0, 0, 500, 500}));
        return f;
      }(),
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Far");
        f.set("rect", json::Value::array({900, 900, 10, 10}));
        return f;
      }(),
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Lost");
        f.set("rect", json::Value());
        return f;
      }(),
      [] {
        json::Value f = json::Value::object();
        f.set("title", 7);
        f.set("rect", json::Value::array({0, 0, 500, 500}));
        return f;
      }(),
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Tools");
        json::Value r = json::Value::object();
        r.set("x", 150);
        r.set("y", 150);
        r.set("w", 10);
        r.set("h", 10);
        f.set("rect", r);
        return f;
      }(),
      // A tabHost that is not a string does not make a tab.
      [] {
        json::Value f = json::Value::object();
        f.set("title", "Host");
        f.set("tabHost", json::Value());
        f.set("rect", json::Value::array({0, 0, 500, 500}));
        return f;
      }(),
  };
  EXPECT_EQ(collect_overlapping_fence_titles(Rect{100, 100, 100, 100}, fences),
            (std::vector<std::string>{"Notes", "Tools", "Host"}));
}

}  // namespace
}  // namespace rared::cli
