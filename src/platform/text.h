#pragma once
// UTF-8 / UTF-16 text helpers.

#include <cstdint>
#include <string>
#include <string_view>

namespace rared::platform {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, no
// code point above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Appends the UTF-8 encoding of code point `cp`. Surrogate code points get
// their 3-byte generalised form (not valid UTF-8); no range check is made.
void append_utf8(std::string& out, std::uint32_t cp);

// The message of a failed UTF-8 check on a stream or file.
inline constexpr std::string_view invalid_utf8_message = "stream did not contain valid UTF-8";

// UTF-8 -> UTF-16; each invalid sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view bytes);
// UTF-16 -> UTF-8; an unpaired surrogate becomes U+FFFD when `lossy`, else
// its 3-byte generalised encoding (not valid UTF-8). `ok` is set to false when
// an unpaired surrogate was met.
std::string utf16_to_utf8(std::u16string_view units, bool lossy, bool* ok = nullptr);

}  // namespace rared::platform

namespace rared::platform {
// Like utf8_to_utf16, but a 3-byte encoded surrogate (ED A0 80 .. ED BF BF)
// becomes that UTF-16 unit instead of U+FFFD (the inverse of the non-lossy
// utf16_to_utf8).
std::u16string generalized_utf8_to_utf16(std::string_view bytes);
}  // namespace rared::platform
