#include "ipc/rect_json.h"

#include "json/writer.h"

namespace rared::ipc {

void serialize_rect_json(const Rect& rect, std::string& out) {
  json::ObjectWriter w(out);
  json::append_i64(w.key("x"), rect.x);
  json::append_i64(w.key("y"), rect.y);
  json::append_i64(w.key("w"), rect.w);
  json::append_i64(w.key("h"), rect.h);
  w.end();
}

json::Value rect_to_json_value(const Rect& rect) {
  json::Value out = json::Value::object();
  out.set("x", rect.x);
  out.set("y", rect.y);
  out.set("w", rect.w);
  out.set("h", rect.h);
  return out;
}

rared::Result<Rect, std::string> rect_from_json_value(const json::Value& value) {
  return json::from_json_value<Rect>(value);
}

}  // namespace rared::ipc
