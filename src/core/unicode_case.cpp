#include "core/unicode_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/unicode_case_table.h"
#include "platform/text.h"

namespace rared::core {

namespace t = unicode_tables;
using platform::append_utf8;

namespace {

// "A"-"Z" lowered, every other value kept.
template <class C>
constexpr C ascii_lower(C c) {
  return c >= 'A' && c <= 'Z' ? static_cast<C>(c + ('a' - 'A')) : c;
}

bool in_ranges(const t::CodePointRange* ranges, std::size_t count, char32_t c) {
  const t::CodePointRange* end = ranges + count;
  const t::CodePointRange* it =
      std::upper_bound(ranges, end, c, [](char32_t v, const t::CodePointRange& r) { return v < r.first; });
  return it != ranges && c <= (it - 1)->last;
}

// The derived properties that decide the final sigma.
bool is_cased(char32_t c) { return in_ranges(t::cased_ranges, t::cased_ranges_count, c); }
bool is_case_ignorable(char32_t c) { return in_ranges(t::case_ignorable_ranges, t::case_ignorable_ranges_count, c); }

constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kFinalSigma = 0x03C2;

// Skips case-ignorable characters in [first, last) and tells whether the
// next one is cased.
template <class It>
bool case_ignorable_then_cased(It first, It last) {
  while (first != last && is_case_ignorable(*first)) ++first;
  return first != last && is_cased(*first);
}

// The full lower-case mapping of one character: one to three characters
// (U+0130 becomes "i" and a combining dot). Characters without a mapping map
// to themselves. Conditional mappings (the final sigma, language rules) are
// not applied here.
struct LowerChars {
  std::array<char32_t, 3> chars{};
  std::uint8_t length = 0;
  friend bool operator==(const LowerChars&, const LowerChars&) = default;
};

LowerChars to_lower_full(char32_t c) {
  if (c < 0x80) return {{ascii_lower(c), 0, 0}, 1};
  const t::LowerMapping* end = t::lower_case_mappings + t::lower_case_mapping_count;
  const t::LowerMapping* it =
      std::lower_bound(t::lower_case_mappings, end, c, [](const t::LowerMapping& m, char32_t v) { return m.from < v; });
  if (it == end || it->from != c) return {{c, 0, 0}, 1};
  return {{it->to[0], it->to[1], it->to[2]}, it->length};
}

}  // namespace

std::string to_lower_unicode(std::string_view text) {
  const std::u32string chars = platform::utf8_to_utf32(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == kCapitalSigma) {
      const bool word_final =
          case_ignorable_then_cased(chars.rbegin() + static_cast<std::ptrdiff_t>(chars.size() - i), chars.rend()) &&
          !case_ignorable_then_cased(chars.begin() + static_cast<std::ptrdiff_t>(i + 1), chars.end());
      append_utf8(out, word_final ? kFinalSigma : kSmallSigma);
      continue;
    }
    const LowerChars lower = to_lower_full(c);
    for (std::uint8_t k = 0; k < lower.length; ++k) append_utf8(out, lower.chars[k]);
  }
  return out;
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = ascii_lower(ch);
  return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

bool chars_equal_ignore_case(char32_t a, char32_t b) {
  if (a == b) return true;
  if (a < 0x80 && b < 0x80) return ascii_lower(a) == ascii_lower(b);
  return to_lower_full(a) == to_lower_full(b);
}

}  // namespace rared::core
