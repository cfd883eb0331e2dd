#pragma once
// UUIDs: read from 32 hex digits, the hyphenated 36-character form, that form in
// braces, or after "urn:uuid:"; written as 36 lower-case hyphenated characters.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace rared::json {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};
  friend bool operator==(const Uuid&, const Uuid&) = default;
};

// The error text is the reason only ("invalid length: found 5"); readers wrap it
// as "UUID parsing failed: {}".
Result<Uuid> parse_uuid(std::string_view text);
// The same forms without the reason for a refusal: for the many texts that
// are UUIDs, parse_uuid is needed only for the message of one that is not.
// `out` is unspecified after a refusal.
bool read_uuid(std::string_view text, Uuid& out);
std::string uuid_to_string(const Uuid& u);

}  // namespace rared::json
