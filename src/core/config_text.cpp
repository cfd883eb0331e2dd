/*
 * Formats a 32-bit float as its shortest round-trip decimal without an exponent, by taking
 * std::to_chars' scientific output and moving the decimal point by hand.
 */
#include "core/config_text.h"

#include <charconv>
#include <cmath>

namespace rared::core {

std::string format_f32_positional(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The shortest round-trip digits come in scientific form; spell them out
  // without an exponent.
  char buf[64];
  // With no precision given, scientific to_chars writes the shortest digits that read back to the
  // same float, such as 1.5e+01 or 1e-01.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::string out;
  if (!sci.empty() && sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  std::size_t e_at = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits += c;
  int exp = 0;
  // from_chars rejects a leading '+', so it is skipped, while a '-' is parsed as part of the
  // exponent.
  std::from_chars(sci.data() + e_at + (sci[e_at + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);
  const int n = static_cast<int>(digits.size());
  // For digits "8193" (n 4) with exp 3, the result is an integer padded with exp-(n-1) zeros, here
  // none. For "15" with exp 0, the point goes after one digit, giving "1.5". For "1" with exp -1,
  // the result is "0.", then no zeros, then "1", giving "0.1".
  if (exp >= n - 1) {
    out += digits;
    out.append(static_cast<std::size_t>(exp - (n - 1)), '0');
  } else if (exp >= 0) {
    out += digits.substr(0, static_cast<std::size_t>(exp + 1));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(exp + 1));
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out += digits;
  }
  return out;
}

}  // namespace rared::core
