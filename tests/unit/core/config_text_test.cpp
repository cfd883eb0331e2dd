/*
 * Checks that format_f32_positional writes a float in positional notation with no exponent. It
 * uses the shortest digits that identify the float, drops the point for whole values, and writes
 * fixed words for infinities and NaN.
 */
#include "core/config_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rared::core::format_f32_positional;

TEST(ConfigText, Float32) {
  EXPECT_EQ(format_f32_positional(0.5f), "0.5");
  EXPECT_EQ(format_f32_positional(8193.0f), "8193");
  EXPECT_EQ(format_f32_positional(0.1f), "0.1");
  EXPECT_EQ(format_f32_positional(0.2f), "0.2");
  EXPECT_EQ(format_f32_positional(2.5f), "2.5");
  EXPECT_EQ(format_f32_positional(0.0f), "0");
  EXPECT_EQ(format_f32_positional(-3.0f), "-3");
  EXPECT_EQ(format_f32_positional(1e-7f), "0.0000001");
  // The largest float keeps its eight significant digits and is padded with zeros to its full
  // 39-digit width.
  EXPECT_EQ(format_f32_positional(std::numeric_limits<float>::max()), "340282350000000000000000000000000000000");
  EXPECT_EQ(format_f32_positional(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(format_f32_positional(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(format_f32_positional(std::nanf("")), "NaN");
}

}  // namespace
