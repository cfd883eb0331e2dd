/*
 * Tests that rared::Result holds either a value or an error string, and that a move-only value can
 * be moved out of it.
 */
#include "platform/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

rared::Result<int> half(int n) {
  // An odd n, such as 3, gives the error "odd"; an even n returns n / 2, which becomes a
  // successful Result.
  if (n % 2 != 0) return rared::fail(std::string("odd"));
  return n / 2;
}

TEST(Result, CarriesValueOrError) {
  auto a = half(4);
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(*a, 2);
  auto b = half(3);
  ASSERT_FALSE(b.ok());
  EXPECT_EQ(b.error(), "odd");
}

TEST(Result, MovesOnlyValues) {
  rared::Result<std::unique_ptr<int>> r(std::make_unique<int>(7));
  std::unique_ptr<int> p = std::move(r).value();
  EXPECT_EQ(*p, 7);
}

}  // namespace
