#pragma once
// What the fuzz targets share: a failed invariant prints what was expected
// and aborts, so libFuzzer keeps the input as a crash reproducer; and the
// check that a reader's failure points inside the text it read.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace rared::fuzz {

[[noreturn]] inline void violated(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant violated: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) violated(what, detail);
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A reader's error ends with " at line L column C": lines count from 1 and
// columns in bytes from 1, column 0 standing before a line's first byte (an
// empty text, a line feed inside a string); the column may stand one past the
// line's last byte (an unexpected end), never further, and the line must exist.
inline void check_located(std::string_view error, std::string_view text) {
  constexpr std::string_view at_line = " at line ";
  constexpr std::string_view column = " column ";
  const std::size_t l = error.rfind(at_line);
  check(l != std::string_view::npos, "error has a location", error);
  const std::size_t c = error.find(column, l + at_line.size());
  check(c != std::string_view::npos, "error has a column", error);
  std::size_t line = 0, col = 0;
  const char* lb = error.data() + l + at_line.size();
  const char* le = error.data() + c;
  const char* cb = le + column.size();
  const char* ce = error.data() + error.size();
  auto [lp, lerr] = std::from_chars(lb, le, line);
  auto [cp, cerr] = std::from_chars(cb, ce, col);
  check(lerr == std::errc() && lp == le && cerr == std::errc() && cp == ce, "location is two numbers at the end",
        error);
  check(line >= 1, "lines count from 1", error);

  std::size_t start = 0;
  for (std::size_t n = 1; n < line; ++n) {
    const std::size_t nl = text.find('\n', start);
    check(nl != std::string_view::npos, "error line inside the text", error);
    start = nl + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  check(col <= end - start + 1, "error column inside its line", error);
}

}  // namespace rared::fuzz
