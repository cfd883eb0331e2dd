#include <gtest/gtest.h>

#include "harness.h"

namespace {

using namespace rared::e2e;

TEST(Tool, PrintsVersion) {
  const ProcessResult r = run_tool({"--version"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("rared-avi ")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
