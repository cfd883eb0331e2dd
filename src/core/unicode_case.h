#pragma once
// Letter case of Unicode text: the full lower-case mapping of a character and
// of a whole string, and the ASCII-only forms used where only ASCII letters
// fold. All texts are UTF-8.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rared::core {

// The full lower-case mapping of one character: one to three characters
// (U+0130 becomes "i" and a combining dot). Characters without a mapping map
// to themselves. Conditional mappings (the final sigma, language rules) are
// not applied here.
struct LowerChars {
  std::array<char32_t, 3> chars{};
  std::uint8_t length = 0;
  friend bool operator==(const LowerChars&, const LowerChars&) = default;
};
LowerChars to_lower_full(char32_t c);

// The derived properties that decide the final sigma.
bool is_cased(char32_t c);
bool is_case_ignorable(char32_t c);

// The whole string lowered with the full mappings, with capital sigma
// becoming the final form when it ends a word: preceded by a cased character
// and not followed by one (case-ignorable characters in between are passed
// over). Bytes that are not UTF-8 come out as U+FFFD.
std::string to_lower_unicode(std::string_view text);

// "A"-"Z" lowered, every other byte kept.
std::string to_lower_ascii(std::string_view text);

// Equal length and equal bytes once ASCII letters are lowered.
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

// Two characters are the same letter when they are equal after lowering
// ASCII letters, or when their full lower-case mappings are equal.
bool chars_equal_ignore_case(char32_t a, char32_t b);

}  // namespace rared::core
