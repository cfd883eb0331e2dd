#include "json/held.h"

namespace rared::json {

bool read_held(Reader& r, Held& out) {
  if (r.failed()) return false;
  const int c = r.peek();
  if (c == '[') {
    if (!r.begin_array()) return false;
    out.kind = Held::Kind::Array;
    bool first = true;
    for (;;) {
      bool has = false;
      if (!r.next_element(first, has)) return false;
      if (!has) break;
      out.items.emplace_back();
      if (!read_held(r, out.items.back())) return false;
    }
    return r.end_array();
  }
  if (c == '{') {
    if (!r.begin_object()) return false;
    out.kind = Held::Kind::Object;
    bool first = true;
    for (;;) {
      bool has = false;
      std::string_view key;
      if (!r.next_key(first, key, has)) return false;
      if (!has) break;
      out.keys.emplace_back(key);
      if (!r.colon()) return false;
      out.items.emplace_back();
      if (!read_held(r, out.items.back())) return false;
    }
    return r.end_object();
  }
  out.kind = Held::Kind::Scalar;
  return r.read_value(out.scalar);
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
  return describe_found(h.scalar);
}

Value held_to_value(const Held& h) {
  switch (h.kind) {
    case Held::Kind::Array: {
      Array items;
      items.reserve(h.items.size());
      for (const Held& e : h.items) items.push_back(held_to_value(e));
      return Value(std::move(items));
    }
    case Held::Kind::Object: {
      Object members;
      for (std::size_t i = 0; i < h.keys.size(); ++i) members.insert_or_assign(h.keys[i], held_to_value(h.items[i]));
      return Value(std::move(members));
    }
    case Held::Kind::Scalar:
      break;
  }
  return h.scalar;
}

}  // namespace rared::json
