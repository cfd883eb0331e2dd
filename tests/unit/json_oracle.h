#pragma once
// Test helper: compares a json::Value with expected JSON text through the
// independent nlohmann reader. Both sides are dumped with their number kinds
// kept, so 0 and 0.0 stay different.

#include <nlohmann/json.hpp>

#include <string>

#include "json/value.h"

namespace rared::testing {

inline nlohmann::json to_oracle(const json::Value& v) {
  using json::Kind;
  switch (v.kind()) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return v.as_bool();
    case Kind::Int:
      return v.as_i64();
    case Kind::UInt:
      return v.as_u64();
    case Kind::Float:
      return v.as_f64();
    case Kind::String:
      return v.as_string();
    case Kind::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : v.as_array()) a.push_back(to_oracle(e));
      return a;
    }
    case Kind::Object: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& [k, e] : v.as_object()) o[k] = to_oracle(e);
      return o;
    }
  }
  return nullptr;
}

inline std::string dump(const json::Value& v) { return to_oracle(v).dump(); }
inline std::string canonical(const std::string& text) { return nlohmann::json::parse(text).dump(); }

}  // namespace rared::testing
