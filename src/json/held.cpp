#include "json/held.h"

#include "json/pass.h"

namespace rared::json {

namespace {

HeldText::Kind kind_of(int first_byte) {
  if (first_byte == '[') return HeldText::Kind::Array;
  if (first_byte == '{') return HeldText::Kind::Object;
  return HeldText::Kind::Scalar;
}

}  // namespace

bool read_held(Reader& r, HeldText& out) {
  if (r.failed()) return false;
  const int c = r.peek();
  const std::size_t start = r.offset();
  if (!pass_value(r)) return false;  // checked as it would be read, budget and all
  out.kind = kind_of(c);
  out.text = r.text().substr(start, r.offset() - start);
  return true;
}

bool each_child(const HeldText& h, const std::function<bool(std::string_view, const HeldText&)>& visit) {
  Reader r(h.text);
  auto child = [&](std::string_view key) {
    const int c = r.peek();
    const std::size_t start = r.offset();
    r.skip_value();
    return visit(key, HeldText{kind_of(c), h.text.substr(start, r.offset() - start)});
  };
  switch (h.kind) {
    case HeldText::Kind::Array:
      return each_element(r, [&] { return child({}); });
    case HeldText::Kind::Object:
      // The name is copied: the child's strings are read before visit sees it.
      return each_member(r, [&](std::string_view key) { return child(std::string(key)); });
    case HeldText::Kind::Scalar:
      break;
  }
  return true;
}

std::size_t child_count(const HeldText& h) {
  std::size_t n = 0;
  each_child(h, [&](std::string_view, const HeldText&) {
    ++n;
    return true;
  });
  return n;
}

std::string describe_held(const HeldText& h) {
  switch (h.kind) {
    case HeldText::Kind::Array:
      return "sequence";
    case HeldText::Kind::Object:
      return "map";
    case HeldText::Kind::Scalar:
      break;
  }
  return describe_found(held_to_value(h));
}

Value held_to_value(const HeldText& h) {
  // The nesting was checked when the value was first read; the tree of a
  // value read whole obeys the same budget.
  Reader r(h.text);
  Value v;
  r.read_value(v);
  return v;
}

}  // namespace rared::json
