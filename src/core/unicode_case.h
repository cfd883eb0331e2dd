#pragma once
// Letter case of Unicode text: the full lower-case mapping of a string and
// the comparison of two characters, and the ASCII-only forms used where only
// ASCII letters fold. All texts are UTF-8.

#include <string>
#include <string_view>

namespace rared::core {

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
