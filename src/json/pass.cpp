#include "json/pass.h"

namespace rared::json {

namespace {

// The reader stands before a value (peek() >= 0 has been seen).
bool pass_at(Reader& r) {
  const int c = r.peek();
  switch (c) {
    case '[':
      return each_element(r, [&] { return pass_at(r); });
    case '{':
      return each_member(r, [&](std::string_view) { return pass_at(r); });
    default: {
      Scalar s;
      return r.read_scalar(s);
    }
  }
}

}  // namespace

bool pass_value(Reader& r) { return r.peek_value() >= 0 && pass_at(r); }

}  // namespace rared::json
