/*
 * Turns JSON text into json::Value through nlohmann's ordered_json, so tests state expected values
 * without going through the reader under test. J parses the text, and from_oracle walks the parsed
 * tree recursively, mapping each nlohmann kind to the matching json::Value constructor. Object
 * members are set in the order ordered_json keeps them, which is text order.
 */
#pragma once
// Test helper: JSON literals written as text, parsed by an independent reader
// and converted into json::Value.

#include <nlohmann/json.hpp>
#include <string_view>

#include "json/value.h"

namespace rared::cli::testing {

// Recurses through arrays and objects, so the depth of the input is bounded only by the stack.
inline json::Value from_oracle(const nlohmann::ordered_json& j) {
  using nlohmann::ordered_json;
  switch (j.type()) {
    case ordered_json::value_t::null:
      return json::Value();
    case ordered_json::value_t::boolean:
      return json::Value(j.get<bool>());
    case ordered_json::value_t::number_integer:
      // nlohmann parses non-negative integers as number_unsigned and negative ones as
      // number_integer, so 5 arrives below and -3 here.
      return json::Value(static_cast<long long>(j.get<std::int64_t>()));
    case ordered_json::value_t::number_unsigned:
      return json::Value(static_cast<unsigned long long>(j.get<std::uint64_t>()));
    case ordered_json::value_t::number_float:
      return json::Value(j.get<double>());
    case ordered_json::value_t::string:
      return json::Value(j.get<std::string>());
    case ordered_json::value_t::array: {
      json::Array a;
      for (const auto& e : j) a.push_back(from_oracle(e));
      return json::Value(std::move(a));
    }
    case ordered_json::value_t::object: {
      json::Value o = json::Value::object();
      // Members are set one by one in iteration order, so the json::Value object gets them in the
      // order ordered_json holds them.
      for (auto it = j.begin(); it != j.end(); ++it) o.set(it.key(), from_oracle(it.value()));
      return o;
    }
    // Covers nlohmann's remaining kinds, binary and discarded, which become null.
    default:
      return json::Value();
  }
}

// A malformed literal makes nlohmann throw parse_error, and gtest reports that as a failure of the
// calling test.
inline json::Value J(std::string_view text) { return from_oracle(nlohmann::ordered_json::parse(text)); }

}  // namespace rared::cli::testing
