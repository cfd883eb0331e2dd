// The tail of the log file against the plain definition: the text after the
// N-th line feed counted back from the end, not counting the file's final
// line feed. The file is read forwards in chunks for the UTF-8 check, and the
// tail is then searched for backwards from the end, chunk by chunk; so line
// feeds and characters are placed on, just before and just after the chunk
// boundaries, and tails reach back over many chunks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cli/commands/log.h"
#include "platform/files.h"

namespace rared::cli {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t chunk = log_read_chunk;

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

struct PrintedTail {
  std::string text;
  std::uint64_t end = 0;
};

class LogTailRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random part keeps runs of the same test in other builds from sharing the file.
    path_ = fs::temp_directory_path() /
            ("rared-log-tail-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(std::random_device{}()));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  void write(const std::string& text) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // What `log -n lines` prints of the file written last.
  Result<PrintedTail, std::string> tail(std::uint64_t lines) {
    auto file = platform::FileReader::open(path_);
    EXPECT_TRUE(file.ok());
    auto found = find_log_tail(*file, lines);
    if (!found) return rared::fail(std::move(found).error());
    PrintedTail printed{{}, found->end};
    auto copied = copy_log_tail(*file, *found, [&](std::string_view bytes) {
      printed.text += bytes;
      return true;
    });
    if (!copied) return rared::fail(std::move(copied).error());
    return printed;
  }
  Result<PrintedTail, std::string> tail(const std::string& text, std::uint64_t lines) {
    write(text);
    return tail(lines);
  }
  fs::path path_;
};

TEST_F(LogTailRead, MatchesTheDefinitionAroundReadBoundaries) {
  for (std::size_t size : {chunk - 1, chunk, chunk + 1, 2 * chunk + 7}) {
    for (std::size_t feed_at : {std::size_t{0}, std::size_t{1}, chunk - 1, chunk, chunk + 1}) {
      // Long lines, and one line feed placed `feed_at` bytes into the file.
      std::string text(size, 'x');
      for (std::size_t i = 1000; i < size; i += 1000) text[size - 1 - i] = '\n';
      if (feed_at < size) text[feed_at] = '\n';
      write(text);
      for (std::uint64_t lines : {0u, 1u, 2u, 200u, 262u, 263u, 264u, 600u}) {
        auto got = tail(lines);
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(got->text, expected_tail(text, lines)) << "size " << size << " feed " << feed_at << " n " << lines;
        EXPECT_EQ(got->end, size);
      }
    }
  }
}

TEST_F(LogTailRead, TailsThatReachBackOverManyReads) {
  std::string text;
  for (int i = 0; i < 70000; ++i) text += std::to_string(i) + "\n";
  for (const std::string& content : {text, text + "no final line feed"}) {
    write(content);
    for (std::uint64_t lines : {65535u, 65536u, 65537u, 69999u, 70000u, 70001u}) {
      auto got = tail(lines);
      ASSERT_TRUE(got.ok()) << got.error();
      EXPECT_EQ(got->text, expected_tail(content, lines)) << "n " << lines;
    }
  }
}

TEST_F(LogTailRead, TheWholeFileMustBeUtf8) {
  const std::string filler(chunk, 'y');
  struct Case {
    std::string name;
    std::string text;
  };
  const Case invalid[] = {
      {"bad line in the tail", "a\n\xC3\x28\n"},
      {"bad bytes before the tail", "a\n\xFF\xFE\nb\nc\n"},
      {"bad byte chunks before the tail", "\xFF" + filler + filler + "\nlast\n"},
      {"character cut off by the end", "ab\xE2\x82"},
      {"character cut off by the end, at a boundary", filler.substr(2) + "\xE2\x82"},
      {"continuation after a boundary", filler + "\x82\nz\n"},
      {"bad continuation after a boundary", filler.substr(1) + "\xC3\x28\nz\n"},
      {"surrogate across a boundary", filler.substr(1) + "\xED\xA0\x80\nz\n"},
      {"overlong form across a boundary", filler.substr(1) + "\xE0\x80\x80\nz\n"},
  };
  for (const Case& c : invalid) {
    for (std::uint64_t lines : {0u, 1u, 2u}) {
      auto got = tail(c.text, lines);
      ASSERT_FALSE(got.ok()) << c.name;
      EXPECT_EQ(got.error(), "stream did not contain valid UTF-8") << c.name;
    }
  }
  // A character that one read cuts in two is whole again for the check, at
  // every place it can be cut.
  for (const std::string& character :
       {std::string("\xC3\xA4"), std::string("\xE2\x82\xAC"), std::string("\xF0\x9F\x98\x80")}) {
    for (std::size_t before = 1; before < character.size(); ++before) {
      const std::string text = filler.substr(before) + character + "\nz\n";
      auto got = tail(text, 1);
      ASSERT_TRUE(got.ok()) << got.error();
      EXPECT_EQ(got->text, "z\n");
      auto whole = tail(0);
      ASSERT_TRUE(whole.ok()) << whole.error();
      EXPECT_EQ(whole->text, text);
    }
  }
}

}  // namespace
}  // namespace rared::cli
