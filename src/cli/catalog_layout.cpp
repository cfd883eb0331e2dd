#include <algorithm>
#include <array>
#include <string_view>

#include "cli/entry.h"
#include "json/writer.h"

namespace rared::cli {

namespace {
constexpr std::array<std::string_view, 7> kCatalogKeyOrder = {"cli",      "protocol", "exitCodes", "errorCodes",
                                                              "commands", "schemas",  "notes"};
}

std::vector<std::pair<std::string_view, const json::Value*>> describe_key_order_iter(const json::Object& catalog) {
  std::vector<std::pair<std::string_view, const json::Value*>> members;
  members.reserve(catalog.size());
  for (std::string_view key : kCatalogKeyOrder) {
    auto it = catalog.find(key);
    if (it != catalog.end()) members.emplace_back(it->first, &it->second);
  }
  // The rest in ascending byte order, which is the object's own order.
  for (const auto& [key, value] : catalog) {
    if (std::find(kCatalogKeyOrder.begin(), kCatalogKeyOrder.end(), key) == kCatalogKeyOrder.end()) {
      members.emplace_back(key, &value);
    }
  }
  return members;
}

std::string catalog_layout_text(const json::Value& catalog) {
  if (!catalog.is_object()) return json::value_to_json_text(catalog, true, false);
  std::string out = "{\n";
  auto members = describe_key_order_iter(catalog.as_object());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto& [key, value] = members[i];
    out += "  ";
    json::append_string(out, key);
    out += ": ";
    if (value->is_array()) {
      const json::Array& items = value->as_array();
      bool all_strings = std::all_of(items.begin(), items.end(), [](const json::Value& v) { return v.is_string(); });
      if (all_strings) {  // also the empty array
        out += json::value_to_json_text(*value, false, false);
      } else {
        out += "[\n";
        for (std::size_t k = 0; k < items.size(); ++k) {
          out += "    ";
          out += json::value_to_json_text(items[k], false, false);
          if (k + 1 < items.size()) out += ',';
          out += '\n';
        }
        out += "  ]";
      }
    } else if (value->is_object()) {
      std::string text = json::value_to_json_text(*value, true, false);
      for (char c : text) {
        out += c;
        if (c == '\n') out += "  ";
      }
    } else {
      out += json::value_to_json_text(*value, false, false);
    }
    out += i + 1 < members.size() ? ",\n" : "\n";
  }
  out += '}';
  return out;
}

}  // namespace rared::cli
