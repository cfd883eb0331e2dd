#pragma once
// The one-letter escapes of JSON strings, for the reader and the writer.

#include <array>
#include <utility>

namespace rared::json {

// Each escape's letter (after the backslash) and the byte it stands for.
inline constexpr std::array<std::pair<char, char>, 8> kLetterEscapes = {
    {{'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}}};

}  // namespace rared::json
