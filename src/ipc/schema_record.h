#pragma once
// Writing a record schema member by member, in declaration order, so that each
// record below reads like its member table.

#include <optional>
#include <string_view>
#include <utility>

#include "ipc/schema_kit.h"

namespace rared::ipc {

class RecordSchema {
 public:
  RecordSchema() : s_(kit::typed("object")) {}

  // A member listed in `required`.
  RecordSchema& req(std::string_view key, json::Value member, std::string_view text = {}) {
    add(key, false, std::move(member), text, std::nullopt);
    return *this;
  }
  // A member that may be absent: nullable, defaulted, or left out while empty.
  RecordSchema& opt(std::string_view key, json::Value member, std::string_view text = {},
                    std::optional<json::Value> def = std::nullopt) {
    add(key, true, std::move(member), text, std::move(def));
    return *this;
  }
  // The record's own text, set last.
  json::Value done(std::string_view text = {}) && {
    if (!text.empty()) kit::insert_description(s_, text);
    return std::move(s_);
  }

 private:
  void add(std::string_view key, bool optional, json::Value member, std::string_view text,
           std::optional<json::Value> def) {
    if (!text.empty()) kit::insert_description(member, text);
    if (def) kit::insert_default(member, std::move(*def));
    kit::insert_property(s_, key, optional, std::move(member));
  }
  json::Value s_;
};

}  // namespace rared::ipc
