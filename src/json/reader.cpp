#include "json/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "json/escapes.h"
#include "platform/text.h"

namespace rared::json {

namespace {

using platform::append_utf8;

// Bytes that end the fast scan of a string: the quotation mark, the
// backslash, control characters and the lead of every multi-byte sequence.
constexpr std::array<bool, 256> make_string_stops() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  for (int c = 0x80; c < 0x100; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}
constexpr std::array<bool, 256> kStringStops = make_string_stops();

// The bytes of `w` that stop the scan (see kStringStops), each marked by its
// high bit: eight bytes are tested at once, so that long runs of plain text
// cost a few operations a word instead of a table look-up a byte. A byte
// below 0x20 borrows into its high bit, and so does a zero byte after the
// exclusive or with '"' or '\\'; bytes of 0x80 and above mark themselves. A
// borrow can only mark bytes after a byte that stops, so the lowest mark is
// exact.
constexpr std::uint64_t string_stops_in(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint64_t control = w - kOnes * 0x20;
  const std::uint64_t quote = (w ^ (kOnes * '"')) - kOnes;
  const std::uint64_t backslash = (w ^ (kOnes * '\\')) - kOnes;
  return (((control | quote | backslash) & ~w) | w) & kHighs;
}

// Where the run of plain string bytes that starts at `pos` ends: the first
// byte that stops the scan, or the end of the text.
std::size_t plain_run_end(std::string_view text, std::size_t pos) {
  const std::size_t n = text.size();
  const char* data = text.data();
  for (; pos + 8 <= n; pos += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, data + pos, 8);
    if (const std::uint64_t stops = string_stops_in(w)) {
      if constexpr (std::endian::native == std::endian::little) {
        return pos + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
      }
      break;
    }
  }
  while (pos < n && !kStringStops[static_cast<unsigned char>(data[pos])]) ++pos;
  return pos;
}

// The byte each one-letter escape stands for; 0 after any other letter.
constexpr std::array<char, 256> make_escapes() {
  std::array<char, 256> t{};
  for (const auto& [letter, byte] : kLetterEscapes) t[static_cast<unsigned char>(letter)] = byte;
  return t;
}
constexpr std::array<char, 256> kEscapes = make_escapes();

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether a float text that the converter refused lies beyond the largest
// double (true) or below the smallest one (false): the decimal exponent of
// its first significant digit decides.
bool magnitude_is_large(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  long long first = 0;  // decimal exponent of the first significant digit
  bool found = false;
  long long int_digits = 0;
  for (; i < t.size() && is_digit(t[i]); ++i) {
    if (!found && t[i] != '0') {
      found = true;
      int_digits = 0;
    }
    if (found) ++int_digits;
  }
  if (found) first = int_digits - 1;
  if (i < t.size() && t[i] == '.') {
    ++i;
    long long zeros = 0;
    for (; i < t.size() && is_digit(t[i]); ++i) {
      if (!found) {
        if (t[i] == '0') {
          ++zeros;
        } else {
          found = true;
          first = -(zeros + 1);
        }
      }
    }
  }
  long long exp = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    for (; i < t.size() && is_digit(t[i]); ++i) {
      if (exp < 1000000000LL) exp = exp * 10 + (t[i] - '0');
    }
    if (neg) exp = -exp;
  }
  return found && first + exp > 0;
}

}  // namespace

Reader::Reader(std::string_view text) : text_(text) {}

bool Reader::fail_at(std::size_t index, std::string_view message) {
  if (!failed_) {
    failed_ = true;
    err_index_ = std::min(index, text_.size());
    message_ = message;
  }
  return false;
}

bool Reader::fail(std::string_view message) { return fail_at(pos_, message); }

bool Reader::fail_peek(std::string_view message) { return fail_at(pos_ + 1, message); }

bool Reader::fail_in_object(std::string_view message) {
  if (peek() == '}') bump();
  return fail(message);
}

std::string Reader::error_text() const {
  const std::string_view before = text_.substr(0, err_index_);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t nl = before.rfind('\n');
  const std::size_t column = nl == std::string_view::npos ? err_index_ : err_index_ - nl - 1;
  return message_ + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

int Reader::peek_past_white() {
  const std::size_t n = text_.size();
  while (pos_ < n) {
    char c = text_[pos_];
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      ++pos_;
      continue;
    }
    return static_cast<unsigned char>(c);
  }
  return -1;
}

bool Reader::finish() {
  if (failed_) return false;
  if (peek() >= 0) return fail_peek(syntax::kTrailingCharacters);
  return true;
}

bool Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (pos_ >= text_.size()) return fail(syntax::kEofValue);
    if (text_[pos_++] != expected) return fail(syntax::kExpectedIdent);
  }
  return true;
}

bool Reader::parse_number(Value& out) {
  const std::size_t n = text_.size();
  const std::size_t start = pos_;
  bool positive = true;
  if (text_[pos_] == '-') {
    ++pos_;
    positive = false;
  }
  if (pos_ >= n) return fail(syntax::kEofValue);
  char c = text_[pos_++];
  std::uint64_t sig = 0;
  bool beyond_u64 = false;
  bool is_float = false;
  if (c == '0') {
    if (pos_ < n && is_digit(text_[pos_])) return fail_peek(syntax::kInvalidNumber);
  } else if (c >= '1' && c <= '9') {
    sig = static_cast<std::uint64_t>(c - '0');
    // Up to 19 digits always fit; only longer numbers need the overflow test.
    std::size_t digits = 1;
    for (; digits < 19 && pos_ < n && is_digit(text_[pos_]); ++digits) {
      sig = sig * 10 + static_cast<std::uint64_t>(text_[pos_++] - '0');
    }
    while (pos_ < n && is_digit(text_[pos_])) {
      auto d = static_cast<std::uint64_t>(text_[pos_] - '0');
      if (!beyond_u64) {
        if (sig > (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
          beyond_u64 = true;
        } else {
          sig = sig * 10 + d;
        }
      }
      ++pos_;
    }
  } else {
    return fail(syntax::kInvalidNumber);
  }
  if (pos_ < n && text_[pos_] == '.') {
    ++pos_;
    std::size_t digits = 0;
    while (pos_ < n && is_digit(text_[pos_])) {
      ++pos_;
      ++digits;
    }
    if (digits == 0) return fail_peek(pos_ < n ? syntax::kInvalidNumber : syntax::kEofValue);
    is_float = true;
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= n) return fail(syntax::kEofValue);
    if (!is_digit(text_[pos_++])) return fail(syntax::kInvalidNumber);
    while (pos_ < n && is_digit(text_[pos_])) ++pos_;
    is_float = true;
  }
  if (!is_float && !beyond_u64) {
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (positive) {
      out = Value(sig);
      return true;
    }
    if (sig == 0) {
      out = Value(-0.0);
      return true;
    }
    if (sig <= kMinMagnitude) {
      out = Value(sig == kMinMagnitude ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(sig));
      return true;
    }
  }
  std::string_view token = text_.substr(start, pos_ - start);
  double d = 0.0;
  auto r = std::from_chars(token.data(), token.data() + token.size(), d);
  if (r.ec == std::errc() && std::isfinite(d)) {
    out = Value(d);
    return true;
  }
  if ((r.ec == std::errc() && std::isinf(d)) || magnitude_is_large(token)) {
    return fail(syntax::kNumberOutOfRange);
  }
  // Below the smallest double: reads as zero of the number's sign.
  out = Value(positive ? 0.0 : -0.0);
  return true;
}

bool Reader::skip_number() {
  const std::size_t n = text_.size();
  if (text_[pos_] == '-') ++pos_;
  char c = pos_ < n ? text_[pos_++] : '\0';
  if (c == '0') {
    if (pos_ < n && is_digit(text_[pos_])) return fail_peek(syntax::kInvalidNumber);
  } else if (c >= '1' && c <= '9') {
    while (pos_ < n && is_digit(text_[pos_])) ++pos_;
  } else {
    return fail(syntax::kInvalidNumber);
  }
  if (pos_ < n && text_[pos_] == '.') {
    ++pos_;
    bool digit = false;
    while (pos_ < n && is_digit(text_[pos_])) {
      ++pos_;
      digit = true;
    }
    if (!digit) return fail_peek(syntax::kInvalidNumber);
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    char e = pos_ < n ? text_[pos_++] : '\0';
    if (!is_digit(e)) return fail(syntax::kInvalidNumber);
    while (pos_ < n && is_digit(text_[pos_])) ++pos_;
  }
  return true;
}

bool Reader::utf8_sequence(std::size_t& i) {
  const platform::Utf8Char c = platform::decode_utf8_char(text_, i);
  if (c.valid) {
    i += c.length;
    return true;
  }
  // A sequence cut short by the end of the text is an unfinished string.
  if (c.truncated) return fail_at(text_.size(), syntax::kEofString);
  return fail_at(i + 1, syntax::kInvalidCodePoint);
}

bool Reader::decode_hex(std::uint32_t& out) {
  const std::size_t n = text_.size();
  if (pos_ + 4 > n) {
    pos_ = n;
    return fail(syntax::kEofString);
  }
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) {
    int h = hex_value(text_[pos_++]);
    if (h < 0) return fail(syntax::kInvalidEscape);
    v = (v << 4) | static_cast<std::uint32_t>(h);
  }
  out = v;
  return true;
}

bool Reader::parse_escape(bool keep) {
  const std::size_t n = text_.size();
  if (pos_ >= n) return fail(syntax::kEofString);
  const char c = text_[pos_++];
  if (const char plain = kEscapes[static_cast<unsigned char>(c)]) {
    if (keep) scratch_ += plain;
    return true;
  }
  if (c != 'u') return fail(syntax::kInvalidEscape);
  std::uint32_t n1 = 0;
  if (!decode_hex(n1)) return false;
  // A skipped string only has to be well-formed escape by escape.
  if (!keep) return true;
  if (platform::is_low_surrogate(n1)) return fail(syntax::kLoneLeadingSurrogate);
  std::uint32_t cp = n1;
  if (platform::is_high_surrogate(n1)) {
    if (pos_ >= n) return fail(syntax::kEofString);
    if (text_[pos_++] != '\\') return fail(syntax::kUnexpectedEndOfHexEscape);
    if (pos_ >= n) return fail(syntax::kEofString);
    if (text_[pos_++] != 'u') return fail(syntax::kUnexpectedEndOfHexEscape);
    std::uint32_t n2 = 0;
    if (!decode_hex(n2)) return false;
    if (!platform::is_low_surrogate(n2)) return fail(syntax::kLoneLeadingSurrogate);
    cp = platform::combine_surrogates(n1, n2);
  }
  append_utf8(scratch_, cp);
  return true;
}

bool Reader::parse_str(std::string_view& out, bool keep) {
  // Most strings hold neither escapes nor multi-byte characters: they are
  // handed out as a view of the text, from a path kept short on purpose.
  const std::size_t start = pos_;
  pos_ = plain_run_end(text_, pos_);
  if (pos_ < text_.size() && text_[pos_] == '"') {
    out = text_.substr(start, pos_ - start);
    ++pos_;
    return true;
  }
  return parse_str_rest(out, keep, start);
}

// The string from `start` on, the reader standing at the first byte that
// ended a plain run (or at the end of the text).
bool Reader::parse_str_rest(std::string_view& out, bool keep, std::size_t start) {
  const std::size_t n = text_.size();
  const char* data = text_.data();
  bool copied = false;
  if (keep) scratch_.clear();
  for (;;) {
    if (pos_ >= n) return fail_at(n, syntax::kEofString);
    unsigned char c = static_cast<unsigned char>(data[pos_]);
    if (c == '"') {
      if (copied) {
        scratch_.append(data + start, pos_ - start);
        out = scratch_;
      } else {
        out = text_.substr(start, pos_ - start);
      }
      ++pos_;
      return true;
    }
    if (c >= 0x80) {
      if (!utf8_sequence(pos_)) return false;
    } else if (c == '\\') {
      if (keep) {
        scratch_.append(data + start, pos_ - start);
        copied = true;
      }
      ++pos_;
      // One-letter escapes (a path's backslashes) without the call.
      const char plain = pos_ < n ? kEscapes[static_cast<unsigned char>(data[pos_])] : '\0';
      if (plain != '\0') {
        if (keep) scratch_ += plain;
        ++pos_;
      } else if (!parse_escape(keep)) {
        return false;
      }
      start = pos_;
    } else {
      ++pos_;
      return fail(syntax::kControlCharacter);
    }
    pos_ = plain_run_end(text_, pos_);
  }
}

// The scalar at the position (peek() has seen its first byte). Passing over
// (Keep false) builds nothing and checks numbers less (see skip_value).
template <bool Keep>
bool Reader::scalar_at(Scalar& out) {
  const int c = peek();
  out.is_string = false;
  switch (c) {
    case 'n':
      bump();
      out.value = Value();
      return parse_ident("ull");
    case 't':
    case 'f':
      bump();
      out.value = Value(c == 't');
      return parse_ident(c == 't' ? "rue" : "alse");
    case '"':
      bump();
      out.is_string = true;
      return parse_str(out.text, Keep);
    default:
      if (c != '-' && !is_digit(static_cast<char>(c))) return fail_peek(syntax::kExpectedValue);
      if constexpr (Keep) return parse_number(out.value);
      return skip_number();
  }
}

bool Reader::read_scalar(Scalar& out) { return !failed_ && scalar_at<true>(out); }

bool Reader::invalid_type(std::string_view expected) {
  if (failed_) return false;
  const int c = peek();
  // A container of the wrong type is passed over first, so the fault lies
  // just after it like a scalar's.
  if (c == '[' || c == '{') return skip_value() && fail(json::invalid_type(c == '[' ? "sequence" : "map", expected));
  Scalar found;
  return read_scalar(found) && fail(json::invalid_type(describe_found(found.take()), expected));
}

bool Reader::read_bool(bool& out, std::string_view expected) {
  const int c = peek_value();
  if (c != 't' && c != 'f') return c >= 0 && invalid_type(expected);
  bump();
  out = c == 't';
  return parse_ident(out ? "rue" : "alse");
}

bool Reader::read_null(std::string_view expected) {
  const int c = peek_value();
  if (c != 'n') return c >= 0 && invalid_type(expected);
  bump();
  return parse_ident("ull");
}

bool Reader::read_str(std::string_view& out, std::string_view expected) {
  const int c = peek_value();
  if (c != '"') return c >= 0 && invalid_type(expected);
  bump();
  return parse_str(out, true);
}

bool Reader::read_string(std::string& out, std::string_view expected) {
  std::string_view s;
  if (!read_str(s, expected)) return false;
  out.assign(s);
  return true;
}

bool Reader::read_number(Value& out, std::string_view expected) {
  const int c = peek_value();
  if (c != '-' && !is_digit(static_cast<char>(c))) return c >= 0 && invalid_type(expected);
  return parse_number(out);
}

bool Reader::begin_array() {
  if (failed_) return false;
  peek();
  if (--depth_left_ == 0) return fail_peek(syntax::kRecursionLimit);
  bump();
  return true;
}

bool Reader::begin_object() { return begin_array(); }

// Before each element or member: at the closing bracket `has` is false (the
// bracket is not consumed); else the separating comma, where one is due, is
// consumed, `has` is true and `c` is the byte that starts the element.
bool Reader::separator(bool& first, int close, std::string_view eof, std::string_view comma_or_end, int& c, bool& has) {
  if (failed_) return false;
  c = peek();
  if (c == close) {
    has = false;
    return true;
  }
  if (c == ',' && !first) {
    bump();
    c = peek();
  } else if (c < 0) {
    return fail_peek(eof);
  } else if (first) {
    first = false;
  } else {
    return fail_peek(comma_or_end);
  }
  if (c == close) return fail_peek(syntax::kTrailingComma);
  if (c < 0) return fail_peek(syntax::kEofValue);
  has = true;
  return true;
}

bool Reader::next_element(bool& first, bool& has) {
  int c = 0;
  return separator(first, ']', syntax::kEofList, syntax::kExpectedListCommaOrEnd, c, has);
}

bool Reader::next_key(bool& first, std::string_view& key, bool& has) {
  int c = 0;
  if (!separator(first, '}', syntax::kEofObject, syntax::kExpectedObjectCommaOrEnd, c, has)) return false;
  if (!has) return true;
  if (c != '"') return fail_peek(syntax::kKeyMustBeString);
  bump();
  return parse_str(key, true);
}

bool Reader::colon() {
  if (failed_) return false;
  int c = peek();
  if (c == ':') {
    bump();
    return true;
  }
  return fail_peek(c < 0 ? syntax::kEofObject : syntax::kExpectedColon);
}

bool Reader::end_array() {
  if (failed_) return false;
  int c = peek();
  if (c == ']') {
    bump();
    ++depth_left_;
    return true;
  }
  if (c == ',') {
    bump();
    return fail_peek(peek() == ']' ? syntax::kTrailingComma : syntax::kTrailingCharacters);
  }
  return fail_peek(c < 0 ? syntax::kEofList : syntax::kTrailingCharacters);
}

bool Reader::end_object() {
  if (failed_) return false;
  int c = peek();
  if (c == '}') {
    bump();
    ++depth_left_;
    return true;
  }
  if (c == ',') return fail_peek(syntax::kTrailingComma);
  return fail_peek(c < 0 ? syntax::kEofObject : syntax::kTrailingCharacters);
}

bool Reader::read_value(Value& out) { return peek_value() >= 0 && read_value_at(out); }

bool Reader::read_value_at(Value& out) {
  switch (peek()) {
    case '[': {
      // Elements gather on a stack shared by every level, so each array is
      // allocated once at its final size.
      const std::size_t base = pending_.size();
      const bool read = each_element(*this, [&] {
        Value item;
        if (!read_value_at(item)) return false;
        pending_.push_back(std::move(item));
        return true;
      });
      if (!read) return false;
      if (base == 0) {
        // The outermost array open takes the stack itself: copying a large
        // array out of it would hold it twice at the peak.
        Array items;
        items.swap(pending_);
        out = Value(std::move(items));
        return true;
      }
      Array items;
      pending_.move_tail(base, items);
      out = Value(std::move(items));
      return true;
    }
    case '{': {
      // Members gather on a stack of their own, so each object is allocated
      // once at its final size and sorted once.
      const std::size_t base = pending_members_.size();
      const bool read = each_member(*this, [&](std::string_view key) {
        const std::size_t slot = pending_members_.size();
        pending_members_.emplace_back(std::string(key), Value());
        // The stack may move while the value is read: fill the slot after.
        Value v;
        if (!read_value_at(v)) return false;
        pending_members_[slot].second = std::move(v);
        return true;
      });
      if (!read) return false;
      // A repeated member replaces the earlier one.
      auto members = std::span(pending_members_).subspan(base);
      out = Value(Object::take_in_order(members, key_order(members)));
      pending_members_.erase(pending_members_.begin() + static_cast<std::ptrdiff_t>(base), pending_members_.end());
      return true;
    }
    default: {
      Scalar scalar;
      if (!scalar_at<true>(scalar)) return false;
      out = scalar.take();
      return true;
    }
  }
}

std::span<const std::uint32_t> Reader::key_order(std::span<const std::pair<std::string, Value>> members) {
  constexpr std::size_t kShapes = 64;  // member counts whose order is kept
  if (members.size() >= kShapes) {
    Object::key_order(members, order_scratch_);
    return order_scratch_;
  }
  if (key_orders_.size() <= members.size()) key_orders_.resize(members.size() + 1);
  KeyOrder& known = key_orders_[members.size()];
  bool same = known.keys.size() == members.size();
  for (std::size_t i = 0; same && i < members.size(); ++i) same = known.keys[i] == members[i].first;
  if (!same) {
    known.keys.clear();
    for (const auto& m : members) known.keys.push_back(m.first);
    Object::key_order(members, known.order);
  }
  return known.order;
}

bool Reader::skip_value() {
  if (failed_) return false;
  std::string stack;  // the frames enclosing `enclosing`
  char enclosing = 0;
  Scalar passed;
  for (;;) {
    int c = peek();
    if (c < 0) return fail_peek(syntax::kEofValue);
    char frame = 0;
    if (c == '[' || c == '{') {
      if (enclosing != 0) stack.push_back(enclosing);
      enclosing = 0;
      bump();
      frame = static_cast<char>(c);
    } else if (!scalar_at<false>(passed)) {
      return false;
    }
    bool accept_comma = false;
    bool after_comma = false;
    if (frame != 0) {
      accept_comma = false;
    } else if (enclosing != 0) {
      frame = enclosing;
      enclosing = 0;
      accept_comma = true;
    } else if (!stack.empty()) {
      frame = stack.back();
      stack.pop_back();
      accept_comma = true;
    } else {
      return true;
    }
    for (;;) {
      int d = peek();
      if (d == ',' && accept_comma) {
        bump();
        const int e = peek();
        if ((e == ']' && frame == '[') || (e == '}' && frame == '{')) return fail_peek(syntax::kTrailingComma);
        after_comma = true;
        break;
      }
      bool closes = (d == ']' && frame == '[') || (d == '}' && frame == '{');
      if (!closes) {
        if (d < 0) return fail_peek(frame == '[' ? syntax::kEofList : syntax::kEofObject);
        if (accept_comma) {
          return fail_peek(frame == '[' ? syntax::kExpectedListCommaOrEnd : syntax::kExpectedObjectCommaOrEnd);
        }
        break;
      }
      bump();
      if (stack.empty()) return true;
      frame = stack.back();
      stack.pop_back();
      accept_comma = true;
    }
    if (frame == '{') {
      int d = peek();
      // A text that ends right after a comma ends where a value is due, as
      // next_key reports it; after the opening brace it ends inside the object.
      if (d < 0) return fail_peek(after_comma ? syntax::kEofValue : syntax::kEofObject);
      if (d != '"') return fail_peek(syntax::kKeyMustBeString);
      bump();
      std::string_view s;
      if (!parse_str(s, false)) return false;
      d = peek();
      if (d != ':') return fail_peek(d < 0 ? syntax::kEofObject : syntax::kExpectedColon);
      bump();
    }
    if (enclosing != 0) stack.push_back(enclosing);
    enclosing = frame;
  }
}

bool read_variant_tag(Reader& r, std::span<const std::string_view> names, std::size_t& index, bool& object_form) {
  auto lookup = [&](std::string_view s) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        index = i;
        return true;
      }
    }
    return r.fail(unknown_variant(s, names));
  };
  const int c = r.peek_value();
  if (c < 0) return false;
  std::string_view s;
  if (c == '"') {
    object_form = false;
    return r.read_str(s) && lookup(s);
  }
  if (c != '{') return r.fail_peek(syntax::kExpectedValue);
  if (!r.begin_object()) return false;
  int k = r.peek();
  if (k != '"') {
    return r.fail_peek(k < 0 ? syntax::kEofObject : k == '}' ? syntax::kExpectedValue : syntax::kKeyMustBeString);
  }
  object_form = true;
  return r.read_str(s) && lookup(s) && r.colon();
}

bool finish_variant(Reader& r) {
  if (r.failed()) return false;
  int e = r.peek();
  if (e != '}') return r.fail(e < 0 ? syntax::kEofObject : syntax::kExpectedValue);
  return r.end_object();
}

// GCC 12 warns wrongly about moving a Value (a variant holding containers of
// itself) into the Result.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
Result<Value> parse_json(std::string_view text) {
  Reader r(text);
  Value v;
  if (!r.read_value(v) || !r.finish()) return fail(r.error_text());
  return v;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace rared::json
