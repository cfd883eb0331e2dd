/*
 * Composes the error text for a name that matches no variant, listing the accepted names in
 * backticks.
 */
#include "core/names.h"

namespace rared::core {

std::string expected_names(std::span<const std::string_view> names) {
  std::string out;
  auto quoted = [&out](std::string_view n) {
    out += '`';
    out += n;
    out += '`';
  };
  // One name gives `a`, two give `a` or `b`, and three or more give one of `a`, `b`, `c`; an empty
  // list reaches the last branch and yields just "one of ".
  if (names.size() == 1) {
    quoted(names[0]);
  } else if (names.size() == 2) {
    quoted(names[0]);
    out += " or ";
    quoted(names[1]);
  } else {
    out += "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) out += ", ";
      quoted(names[i]);
    }
  }
  return out;
}

// The name "x" with names {"on", "off"} gives: unknown variant `x`, expected `on` or `off`.
std::string unknown_variant_message(std::string_view name, std::span<const std::string_view> names) {
  std::string out = "unknown variant `";
  out += name;
  out += "`, expected ";
  out += expected_names(names);
  return out;
}

}  // namespace rared::core
