/*
 * Two end-to-end checks. The first: `--version` exits 0 with one newline-ended line starting with
 * the tool's name, and writes nothing on standard error. The second: TempDir writes a file with a
 * UTF-8 name into a new subdirectory under its root.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "harness.h"
#include "platform/files.h"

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

namespace {

using namespace rared::e2e;

// The harness hands the tool its standard input and environment.
TEST(Harness, TempDirHoldsFilesWithNonAsciiNames) {
  TempDir dir;
  const std::string file = dir.write_file("sub/caf\xC3\xA9.json", "{\"a\":1}\n");
  EXPECT_TRUE(file.starts_with(dir.path()));
  EXPECT_TRUE(file.ends_with("caf\xC3\xA9.json"));
  // The file is opened through path_from_utf8, so the UTF-8 name is converted for the platform
  // before the text is read back.
  std::ifstream in(rared::platform::path_from_utf8(file), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"a\":1}\n");
}

}  // namespace
