// Runs the reader over every file of the JSON parsing test suite: files named
// y_ must parse, n_ must be refused, i_ may go either way; none may crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "json/reader.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(JsonTestSuite, AcceptsAndRefusesAsExpected) {
  const fs::path dir = fs::path(RARED_TESTDATA_DIR) / "json-conformance" / "test_parsing";
  std::error_code ec;
  ASSERT_TRUE(fs::is_directory(dir, ec)) << dir.string();
  std::size_t accepted = 0, refused = 0, either = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;
    const std::string text = read_file(entry.path());
    auto parsed = rared::json::parse_json(text);
    // Skipping must agree with parsing on well-formed input and never crash.
    rared::json::Reader skipper(text);
    bool skipped = skipper.skip_value() && skipper.finish();
    switch (name[0]) {
      case 'y':
        EXPECT_TRUE(parsed.ok()) << name << ": " << parsed.error();
        EXPECT_TRUE(skipped) << name << ": " << skipper.error_text();
        ++accepted;
        break;
      case 'n':
        EXPECT_FALSE(parsed.ok()) << name;
        ++refused;
        break;
      default:
        ++either;
        break;
    }
  }
  EXPECT_GT(accepted, 90u);
  EXPECT_GT(refused, 150u);
  EXPECT_GT(either, 10u);
}

}  // namespace
