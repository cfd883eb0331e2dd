// The tail read from the end of the file against the plain definition: the
// text after the N-th line feed counted back from the end, not counting the
// file's final line feed. Lines are placed so that line feeds fall on, just
// before and just after the boundaries of the backward reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/log.h"
#include "platform/files.h"

namespace rared::cli {
namespace {
namespace fs = std::filesystem;

std::string expected_tail(const std::string& text, std::uint64_t lines) {
  if (lines == 0) return text;
  std::size_t region = text.size();
  if (region > 0 && text[region - 1] == '\n') --region;
  std::uint64_t found = 0;
  for (std::size_t i = region; i-- > 0;) {
    if (text[i] == '\n' && ++found == lines) return text.substr(i + 1);
  }
  return text;
}

class LogTailRead : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() /
            ("rared-log-tail-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  Result<LogTail, std::string> tail(const std::string& text, std::uint64_t lines) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    auto file = platform::FileReader::open(path_);
    EXPECT_TRUE(file.ok());
    return read_log_tail(*file, lines);
  }
  fs::path path_;
};

TEST_F(LogTailRead, MatchesTheDefinitionAroundReadBoundaries) {
  constexpr std::size_t chunk = 64 * 1024;
  for (std::size_t size : {chunk - 1, chunk, chunk + 1, 2 * chunk - 1, 2 * chunk, 2 * chunk + 1, 3 * chunk + 7}) {
    for (std::size_t feed_at : {std::size_t{0}, std::size_t{1}, chunk - 1, chunk, chunk + 1}) {
      // Long lines with one line feed placed `feed_at` bytes before the end.
      std::string text(size, 'x');
      for (std::size_t i = 1000; i < size; i += 1000) text[size - 1 - i] = '\n';
      if (feed_at < size) text[size - 1 - feed_at] = '\n';
      for (std::uint64_t lines : {0u, 1u, 2u, 60u, 64u, 65u, 66u, 200u, 400u}) {
        auto got = tail(text, lines);
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(got->text, expected_tail(text, lines)) << "size " << size << " feed " << feed_at << " n " << lines;
        EXPECT_EQ(got->end, size);
      }
    }
  }
}

TEST_F(LogTailRead, InvalidUtf8InTheTailFailsAndSplitCharactersJoin) {
  auto bad = tail("a\n\xC3\x28\n", 1);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "stream did not contain valid UTF-8");
  // A character split across two backward reads is whole again in the tail.
  std::string text(64 * 1024 - 1, 'y');
  text += "\xE2\x82\xAC\n";
  auto split = tail("z\n" + text, 1);
  ASSERT_TRUE(split.ok()) << split.error();
  EXPECT_EQ(split->text, text);
}

}  // namespace
}  // namespace rared::cli
