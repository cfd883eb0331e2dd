#pragma once
// The JSON forms of a rectangle: written into request lines, built as a value
// for printing, and read from a value taken out of a reply.

#include <string>
#include <string_view>

#include "ipc/rect.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::ipc {

inline constexpr std::string_view expecting_struct_rect = "struct Rect";

// {"x":X,"y":Y,"w":W,"h":H}, compact, in field order.
void serialize_rect_json(const Rect& rect, std::string& out);

// An object with the integer members x, y, w, h.
json::Value rect_to_json_value(const Rect& rect);

// An object with the members x, y, w, h (others ignored) or an array of
// exactly four elements, each a JSON integer in the signed 32-bit range. The
// error text carries no position: the value is already parsed.
rared::Result<Rect, std::string> rect_from_json_value(const json::Value& value);

}  // namespace rared::ipc
