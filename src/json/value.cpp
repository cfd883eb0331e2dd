#include "json/value.h"

namespace rared::json {

std::int64_t Value::as_i64() const {
  if (kind() == Kind::UInt) return static_cast<std::int64_t>(std::get<std::uint64_t>(v_));
  return std::get<std::int64_t>(v_);
}

std::uint64_t Value::as_u64() const {
  if (kind() == Kind::Int) return static_cast<std::uint64_t>(std::get<std::int64_t>(v_));
  return std::get<std::uint64_t>(v_);
}

double Value::as_f64() const {
  switch (kind()) {
    case Kind::Int:
      return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::UInt:
      return static_cast<double>(std::get<std::uint64_t>(v_));
    default:
      return std::get<double>(v_);
  }
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const auto& o = as_object();
  auto it = o.find(key);
  return it == o.end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(static_cast<const Value*>(this)->find(key)); }

Value& Value::set(std::string key, Value v) {
  if (is_null()) v_ = Object{};
  auto& o = as_object();
  return o.insert_or_assign(std::move(key), std::move(v)).first->second;
}

Value& Value::push(Value v) {
  if (is_null()) v_ = Array{};
  auto& a = as_array();
  a.push_back(std::move(v));
  return a.back();
}

}  // namespace rared::json
