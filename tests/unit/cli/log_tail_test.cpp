// The tail of the log file against the plain definition: the text after the
// N-th line feed counted back from the end, not counting the file's final
// line feed. The file is read forwards in chunks, checked as UTF-8 across
// their boundaries, and after each chunk only what can still be in the tail
// is kept; so line feeds and characters are placed on, just before and just
// after the chunk boundaries, and tails reach back over many chunks. A file
// that changes while it is read gives the tail of what the read took in, or
// an error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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
    auto found = read_log_tail([&](char* buffer, std::size_t size) { return file->read_some(buffer, size); }, lines);
    if (!found) return rared::fail(std::move(found).error());
    return PrintedTail{std::string(found->text()), found->end()};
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

// Short lines (or empty ones) up to a chunk boundary, then one line of many
// chunks: the tail first lies in what was just read, then reaches back into
// what was kept from before, wherever the boundary falls.
TEST_F(LogTailRead, OneLongLineAfterShortOnes) {
  for (const std::string& short_line : {std::string("a\n"), std::string("\n")}) {
    for (std::size_t chunks = 1; chunks <= 8; ++chunks) {
      std::string text;
      while (text.size() < chunks * chunk) text += short_line;
      text += std::string(4 * chunk, 'x');
      for (const std::string& last : {std::string(), std::string("\n")}) {
        write(text + last);
        for (std::uint64_t lines : {1u, 2u}) {
          auto got = tail(lines);
          ASSERT_TRUE(got.ok()) << got.error();
          EXPECT_EQ(got->text, expected_tail(text + last, lines))
              << short_line.size() << " " << chunks << " chunks, n " << lines;
        }
      }
    }
  }
}

// A FIFO or a pipe hands over what its writer wrote in pieces of any size,
// down to single bytes; where the pieces end changes neither the tail, nor
// the check, nor the count of bytes read. Stretches of short lines between
// lines that span several chunks make the tail start now in the bytes just
// read, now in those kept from before; long inputs make the kept bytes slide
// and grow; the expected size is a guess that may be short.
TEST(LogTailPieces, PiecesOfAnySize) {
  std::mt19937 random(20261217);
  const std::string parts[] = {"a", "\n", "\r\n", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "xyz", "\n\n"};
  for (std::size_t length :
       {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{5000}, 5 * chunk, 17 * chunk}) {
    std::string text;
    const std::size_t stretch = 1 + length / 3;
    while (text.size() < length) {
      const std::size_t short_lines = text.size() + random() % stretch;
      while (text.size() < short_lines) text += parts[random() % std::size(parts)];
      text += std::string(random() % stretch, 'x') + "\n";
    }
    for (std::uint64_t lines : {0u, 1u, 2u, 50u, 3000u, 1000000u}) {
      // Pieces of a few bytes (not for the longest input: too many), or of
      // any size up to what is asked for; an expected size of nothing or of
      // half the input.
      for (const bool any_size : {false, true}) {
        if (!any_size && length > 5 * chunk) continue;
        const std::uint64_t expected_size = any_size ? text.size() / 2 : 0;
        std::size_t at = 0;
        const LogRead read = [&](char* buffer, std::size_t size) -> Result<std::size_t, platform::OsError> {
          const std::size_t want = 1 + random() % (any_size ? size : 9);
          const std::size_t piece = std::min({want, text.size() - at});
          std::memcpy(buffer, text.data() + at, piece);
          at += piece;
          return piece;
        };
        auto got = read_log_tail(read, lines, expected_size);
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(got->text(), expected_tail(text, lines)) << "length " << length << " n " << lines;
        EXPECT_EQ(got->end(), text.size());
      }
    }
  }
  // The check sees the characters that the pieces cut.
  const std::string bad = "ok\n\xE2\x82\nz\n";
  for (std::size_t piece = 1; piece <= bad.size(); ++piece) {
    std::size_t at = 0;
    auto got = read_log_tail(
        [&](char* buffer, std::size_t size) -> Result<std::size_t, platform::OsError> {
          const std::size_t n = std::min({size, piece, bad.size() - at});
          std::memcpy(buffer, bad.data() + at, n);
          at += n;
          return n;
        },
        1);
    ASSERT_FALSE(got.ok()) << piece;
    EXPECT_EQ(got.error(), "stream did not contain valid UTF-8") << piece;
  }
}

// The application truncates, rewrites or appends to its log while `log`
// reads it. The read goes on at its position in whatever the file holds by
// then: the result is the tail of exactly the bytes read, every one of them
// checked, or an error alone.
TEST_F(LogTailRead, AFileThatChangesWhileItIsRead) {
  std::string before;
  for (int i = 0; before.size() < 6 * chunk; ++i) before += "before " + std::to_string(i) + "\n";
  std::string after;
  for (int i = 0; after.size() < 9 * chunk; ++i) after += "after " + std::to_string(i) + "\n";
  std::string bad_after = after;
  bad_after[8 * chunk + 5] = '\xFF';
  const std::string head = before.substr(0, chunk);  // what the first read takes

  struct Case {
    std::string name;
    std::function<void()> change;  // done once, after the first read
    std::string read;              // every byte the read takes in,
    std::string failure = {};      // or the error it ends with
  };
  const Case cases[] = {
      {"truncated", [&] { write(""); }, head},
      {"rewritten shorter", [&] { write("new start\n"); }, head},
      {"rewritten longer", [&] { write(after); }, head + after.substr(chunk)},
      {"appended to", [&] { std::ofstream(path_, std::ios::binary | std::ios::app) << "appended\n"; },
       before + "appended\n"},
      {"rewritten with a bad byte further on", [&] { write(bad_after); }, "", "stream did not contain valid UTF-8"},
  };
  for (const Case& c : cases) {
    for (std::uint64_t lines : {0u, 1u, 50u, 100000u}) {
      write(before);
      auto file = platform::FileReader::open(path_);
      ASSERT_TRUE(file.ok());
      std::string read;
      int reads = 0;
      auto got = read_log_tail(
          [&](char* buffer, std::size_t size) {
            if (reads++ == 1) c.change();
            auto n = file->read_some(buffer, size);
            if (n) read.append(buffer, *n);
            return n;
          },
          lines);
      if (!c.failure.empty()) {
        ASSERT_FALSE(got.ok()) << c.name;
        EXPECT_EQ(got.error(), c.failure) << c.name;
        continue;
      }
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error();
      EXPECT_EQ(read, c.read) << c.name;
      EXPECT_EQ(got->text(), expected_tail(read, lines)) << c.name << " n " << lines;
      EXPECT_EQ(got->end(), read.size()) << c.name;
    }
  }

  // A read that fails after others succeeded: the error alone.
  write(before);
  int reads = 0;
  auto file = platform::FileReader::open(path_);
  ASSERT_TRUE(file.ok());
  auto failed = read_log_tail(
      [&](char* buffer, std::size_t size) -> Result<std::size_t, platform::OsError> {
        if (reads++ == 2) return rared::fail(platform::OsError::from_code(5));
        return file->read_some(buffer, size);
      },
      1);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), platform::OsError::from_code(5).to_string());
}

}  // namespace
}  // namespace rared::cli
