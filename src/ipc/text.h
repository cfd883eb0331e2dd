#pragma once
// Trimming of Unicode white space (the White_Space property) on UTF-8 text.

#include <string_view>

namespace rared::ipc {

// Every character with the Unicode White_Space property: U+0009..U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
bool is_unicode_white_space(char32_t c);

// Bytes that do not decode as UTF-8 are never trimmed.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

}  // namespace rared::ipc
