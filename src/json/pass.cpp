#include "json/pass.h"

namespace rared::json {

namespace {

// The reader stands before a value (peek() >= 0 has been seen).
bool pass_at(Reader& r) {
  const int c = r.peek();
  switch (c) {
    case 'n':
      return r.read_null();
    case 't':
    case 'f': {
      bool b = false;
      return r.read_bool(b);
    }
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      Number n;
      return r.read_number(n, {});
    }
    case '"': {
      std::string_view s;
      return r.read_str(s);
    }
    case '[': {
      if (!r.begin_array()) return false;
      bool first = true;
      for (;;) {
        bool has = false;
        if (!r.next_element(first, has)) return false;
        if (!has) break;
        if (!pass_at(r)) return false;
      }
      return r.end_array();
    }
    case '{': {
      if (!r.begin_object()) return false;
      bool first = true;
      for (;;) {
        bool has = false;
        std::string_view key;
        if (!r.next_key(first, key, has)) return false;
        if (!has) break;
        if (!r.colon()) return false;
        if (r.peek() < 0) return r.fail_peek(syntax::kEofValue);
        if (!pass_at(r)) return false;
      }
      return r.end_object();
    }
    default:
      return r.fail_peek(c < 0 ? syntax::kEofValue : syntax::kExpectedValue);
  }
}

}  // namespace

bool pass_value(Reader& r) {
  if (r.failed()) return false;
  if (r.peek() < 0) return r.fail_peek(syntax::kEofValue);
  return pass_at(r);
}

}  // namespace rared::json
