#include "json/held.h"

#include "json/pass.h"

namespace rared::json {

namespace {

Held::Kind kind_of(int first_byte) {
  if (first_byte == '[') return Held::Kind::Array;
  if (first_byte == '{') return Held::Kind::Object;
  return Held::Kind::Scalar;
}

}  // namespace

bool read_held(Reader& r, Held& out) {
  if (r.failed()) return false;
  const int c = r.peek();
  const std::size_t start = r.offset();
  if (!pass_value(r)) return false;  // checked as it would be read, budget and all
  out.kind = kind_of(c);
  out.text = r.text().substr(start, r.offset() - start);
  return true;
}

Value Held::scalar() const {
  Reader r(text);
  Value v;
  r.read_value(v);  // held text has been read once already
  return v;
}

bool each_child(const Held& h, const std::function<bool(std::string_view, const Held&)>& visit) {
  if (h.kind == Held::Kind::Scalar) return true;
  Reader r(h.text);
  const bool object = h.kind == Held::Kind::Object;
  r.peek();
  r.bump();  // the opening bracket or brace
  bool first = true;
  for (;;) {
    bool has = false;
    std::string key;
    if (object) {
      std::string_view name;
      if (!r.next_key(first, name, has) || !has) return true;
      key = name;
      r.colon();
    } else if (!r.next_element(first, has) || !has) {
      return true;
    }
    const int c = r.peek();
    const std::size_t start = r.offset();
    r.skip_value();
    const Held child{kind_of(c), h.text.substr(start, r.offset() - start)};
    if (!visit(key, child)) return false;
  }
}

std::size_t child_count(const Held& h) {
  std::size_t n = 0;
  each_child(h, [&](std::string_view, const Held&) {
    ++n;
    return true;
  });
  return n;
}

std::string describe_held(const Held& h) {
  switch (h.kind) {
    case Held::Kind::Array:
      return "sequence";
    case Held::Kind::Object:
      return "map";
    case Held::Kind::Scalar:
      break;
  }
  return describe_found(h.scalar());
}

Value held_to_value(const Held& h) {
  // The nesting was checked when the value was first read; the tree of a
  // value read whole obeys the same budget.
  Reader r(h.text);
  Value v;
  r.read_value(v);
  return v;
}

}  // namespace rared::json
