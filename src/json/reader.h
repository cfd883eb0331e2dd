#pragma once
// The located pull reader: works through one JSON text once, left to right,
// and hands typed readers the next value at its position. Every failure is one
// message plus the place where the reader gave up; error_text() joins them as
// "{message} at line {line} column {column}" (lines from 1, columns in bytes).
//
// Positions follow two rules. A fault of the text itself (a bad byte, an
// unexpected end) points at the offending byte, counted in (fail_peek). A
// fault of shape (a wrong type, a missing or repeated member) points just
// after the last byte consumed (fail).
//
// Arrays and objects read through begin_array/begin_object each take one unit
// of a nesting budget of 128 while they are open; entering one when one unit
// is left fails with "recursion limit exceeded", so at most 127 levels can be
// open. skip_value() passes over any well-formed value without touching the
// budget and without recursion, however deep it nests.
//
// The reader never throws and keeps the first failure only: every operation
// returns false once the reader has failed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/messages.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::json {

// A scalar as read: null, a boolean or a number in `value` (an integer when
// it has neither fraction nor exponent and fits a signed or unsigned 64-bit
// integer, else a 64-bit float: -0, 1.0 and 5e0 are floats), or a string in
// `text` (escapes resolved; valid until the next string is read).
struct Scalar {
  Value value;
  bool is_string = false;
  std::string_view text;
  // The scalar as a Value, moved out.
  Value take() { return is_string ? Value(text) : std::move(value); }
};

class Reader {
 public:
  static constexpr int kDepthBudget = 128;

  explicit Reader(std::string_view text);

  // --- Failure state -------------------------------------------------------
  bool failed() const { return failed_; }
  const std::string& message() const { return message_; }
  // The message followed by " at line {} column {}".
  std::string error_text() const;

  // Fails just after the last byte consumed. Always returns false.
  bool fail(std::string_view message);
  // Fails at the next byte (after white space), counted in. Always returns false.
  bool fail_peek(std::string_view message);
  // Fails with a fault found inside an object before its closing brace was
  // consumed (a repeated member, a bad key): white space and a closing brace
  // that follow are consumed first, so the position is where the object's
  // reading stopped.
  bool fail_in_object(std::string_view message);

  // --- Bytes ---------------------------------------------------------------
  // Skips white space (space, tab, line feed, carriage return) and returns the
  // next byte, or -1 at the end of the text.
  int peek() {
    // Inline for the usual case, a value or bracket right at the position.
    if (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c > ' ') return c;
    }
    return peek_past_white();
  }
  // Like peek(), but fails with "EOF while parsing a value" at the end of the
  // text: -1 then means the reader has failed (as it does when it had already).
  int peek_value() {
    if (failed_) return -1;
    const int c = peek();
    if (c < 0) fail_peek(syntax::kEofValue);
    return c;
  }
  // Consumes one byte (the one peek() returned).
  void bump() { ++pos_; }
  std::size_t offset() const { return pos_; }
  std::string_view text() const { return text_; }
  // Only white space may follow; else "trailing characters".
  bool finish();

  // --- Scalars (each reads the next value; a value of another kind fails
  // --- with "invalid type: {found}, expected {expected}") -----------------
  bool read_bool(bool& out, std::string_view expected = "a boolean");
  // The text with its escapes resolved; the view stays valid until the next
  // string is read.
  bool read_str(std::string_view& out, std::string_view expected = "a string");
  bool read_string(std::string& out, std::string_view expected = "a string");
  bool read_number(Value& out, std::string_view expected);
  // JSON null (a unit value).
  bool read_null(std::string_view expected = "unit");
  // The next value when it is a scalar, read with every check read_value
  // makes; anything else (an array or object too) fails with "expected
  // value".
  bool read_scalar(Scalar& out);
  // Reads the next value (an array or object is skipped whole) and fails just
  // after it with "invalid type: {found}, expected {expected}"; a malformed
  // value fails with its syntax message instead. Always returns false.
  bool invalid_type(std::string_view expected);

  // --- Whole values ---------------------------------------------------------
  // Any JSON value; its arrays and objects draw on the nesting budget.
  bool read_value(Value& out);
  // Any well-formed JSON value, passed over without building it.
  bool skip_value();

  // --- Arrays and objects ----------------------------------------------------
  // Takes one unit of the budget and consumes '[' / '{' (the caller has seen it
  // with peek()).
  bool begin_array();
  bool begin_object();
  // Before each element: consumes the separating comma and reports whether an
  // element follows (has) or the closing bracket (not consumed). `first` starts
  // true and is kept by the caller.
  bool next_element(bool& first, bool& has);
  // Before each member: like next_element, then reads the member name (has)
  // or stops before the closing brace. The key view lives until the next
  // string is read.
  bool next_key(bool& first, std::string_view& key, bool& has);
  // The colon between a member name and its value.
  bool colon();
  // Consumes the closing bracket and gives the budget unit back. For a
  // fixed-length array this reports extra elements: "trailing comma" when
  // only a comma follows, else "trailing characters".
  bool end_array();
  bool end_object();

 private:
  bool fail_at(std::size_t index, std::string_view message);
  int peek_past_white();
  bool separator(bool& first, int close, std::string_view eof, std::string_view comma_or_end, int& c, bool& has);
  bool parse_ident(std::string_view rest);
  template <bool Keep>
  bool scalar_at(Scalar& out);
  bool parse_number(Value& out);
  bool skip_number();
  bool parse_str(std::string_view& out, bool keep);  // after the opening quote
  bool parse_str_rest(std::string_view& out, bool keep, std::size_t start);
  bool parse_escape(bool keep);
  bool decode_hex(std::uint32_t& out);
  bool utf8_sequence(std::size_t& i);
  bool read_value_at(Value& out);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_left_ = kDepthBudget;
  bool failed_ = false;
  std::size_t err_index_ = 0;
  std::string message_;
  std::string scratch_;
  Array pending_;                                               // elements of the arrays being read
  std::vector<std::pair<std::string, Value>> pending_members_;  // members of the objects being read
  // The keys and key order of the last object read with each member count:
  // the objects of a large reply mostly repeat a few shapes.
  struct KeyOrder {
    std::vector<std::string> keys;
    std::vector<std::uint32_t> order;
  };
  std::vector<KeyOrder> key_orders_;
  std::vector<std::uint32_t> order_scratch_;
  std::span<const std::uint32_t> key_order(std::span<const std::pair<std::string, Value>> members);
};

// Externally tagged enumerations: the variant's name in a string, or an object
// whose only member is the name, holding the variant's content. A name outside
// `names` fails with "unknown variant `{}`, expected {}"; any other JSON value
// with "expected value". After a string, object_form is false and the variant
// is complete. After an object's member name, object_form is true: the reader
// stands at the member's value (the colon consumed); read it, then call
// finish_variant, which consumes the closing brace ("expected value" when a
// second member follows). The object takes one unit of the nesting budget.
bool read_variant_tag(Reader& r, std::span<const std::string_view> names, std::size_t& index, bool& object_form);
bool finish_variant(Reader& r);

// Reads an array element by element (the reader stands at its '['):
// on_element is called with the reader at each element, which it must read or
// pass over.
template <class OnElement>
bool each_element(Reader& r, OnElement on_element) {
  if (!r.begin_array()) return false;
  bool first = true;
  for (;;) {
    bool has = false;
    if (!r.next_element(first, has)) return false;
    if (!has) break;
    if (!on_element()) return false;
  }
  return r.end_array();
}

// Reads an array of at most n elements (the reader stands at its '['):
// read_at(i) reads element i. Where the array ends after i < n elements,
// on_short(i) is called with the reader at the closing bracket: true lets
// element i be absent, or it fails (consuming the bracket first, so that the
// fault lies just after the array). More than n elements fail as end_array
// says.
template <class ReadAt, class OnShort>
bool each_fixed_element(Reader& r, std::size_t n, ReadAt read_at, OnShort on_short) {
  if (!r.begin_array()) return false;
  bool first = true;
  for (std::size_t i = 0; i < n; ++i) {
    bool has = false;
    if (!r.next_element(first, has)) return false;
    if (!(has ? read_at(i) : on_short(i))) return false;
  }
  return r.end_array();
}

// Reads an object member by member (the reader stands at its '{'). For each
// member, on_key(key) sees the name before its colon, so a name it refuses (a
// repeated or bad one, failed with fail_in_object) is reported where the
// reading of the name stopped; then on_value() is called with the reader at
// the member's value, which it must read or pass over. The key view lives
// until the next string is read.
template <class OnKey, class OnValue>
bool each_member(Reader& r, OnKey on_key, OnValue on_value) {
  if (!r.begin_object()) return false;
  bool first = true;
  for (;;) {
    bool has = false;
    std::string_view key;
    if (!r.next_key(first, key, has)) return false;
    if (!has) break;
    if (!on_key(key) || !r.colon() || r.peek_value() < 0) return false;
    if (!on_value()) return false;
  }
  return r.end_object();
}

// The same with one callback, on_member(key), called with the reader at the
// member's value.
template <class OnMember>
bool each_member(Reader& r, OnMember on_member) {
  std::string_view name;
  return each_member(
      r,
      [&](std::string_view key) {
        name = key;
        return true;
      },
      [&] { return on_member(name); });
}

// A whole text as one JSON value: the nesting budget of 128, white space only
// after the value. The error is the message with its location.
Result<Value> parse_json(std::string_view text);

}  // namespace rared::json
