#include "json/pass.h"

namespace rared::json {

namespace {

// The reader stands before a value (peek() >= 0 has been seen).
bool pass_at(Reader& r) {
  const int c = r.peek();
  switch (c) {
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
    default: {
      Scalar s;
      return r.read_scalar(s);
    }
  }
}

}  // namespace

bool pass_value(Reader& r) {
  if (r.failed()) return false;
  if (r.peek() < 0) return r.fail_peek(syntax::kEofValue);
  return pass_at(r);
}

}  // namespace rared::json
