#pragma once
// Writing a record schema member by member, in declaration order, so that each
// record below reads like its member table.

#include <string_view>
#include <utility>

#include "json/schema.h"

namespace rared::ipc {

class RecordSchema {
 public:
  RecordSchema() : s_(json::record_schema()) {}

  // A member listed in `required`.
  RecordSchema& req(std::string_view key, json::Value member, std::string_view text = {}) {
    add(key, false, std::move(member), text);
    return *this;
  }
  // A member that may be absent: nullable, or left out while empty.
  RecordSchema& opt(std::string_view key, json::Value member, std::string_view text = {}) {
    add(key, true, std::move(member), text);
    return *this;
  }
  // A member that takes DEF when absent.
  RecordSchema& opt(std::string_view key, json::Value member, std::string_view text, json::Value def) {
    json::insert_description(member, text);
    json::insert_default(member, std::move(def));
    json::insert_property(s_, key, true, std::move(member));
    return *this;
  }
  // The record's own text, set last.
  json::Value done(std::string_view text = {}) {
    json::insert_description(s_, text);
    return std::move(s_);
  }

 private:
  void add(std::string_view key, bool optional, json::Value member, std::string_view text) {
    json::insert_description(member, text);
    json::insert_property(s_, key, optional, std::move(member));
  }
  json::Value s_;
};

}  // namespace rared::ipc
