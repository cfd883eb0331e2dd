#include "json/value.h"

#include <algorithm>

namespace rared::json {

namespace {

bool key_less(const Object::value_type& a, const Object::value_type& b) { return a.first < b.first; }

}  // namespace

Object::Object(std::initializer_list<value_type> members) {
  members_.reserve(members.size());
  for (const value_type& m : members) emplace(m.first, m.second);
}

Object Object::from_members(Members members) {
  Object o;
  o.members_ = std::move(members);
  Members& m = o.members_;
  if (std::adjacent_find(m.begin(), m.end(), [](const value_type& a, const value_type& b) {
        return !(a.first < b.first);
      }) == m.end()) {
    return o;  // already in order, as most texts write their members
  }
  // A stable sort keeps repeated keys in text order; the last of each run stays.
  if (m.size() <= 16) {
    for (std::size_t i = 1; i < m.size(); ++i) {
      for (std::size_t j = i; j > 0 && m[j].first < m[j - 1].first; --j) std::swap(m[j], m[j - 1]);
    }
  } else {
    std::stable_sort(m.begin(), m.end(), key_less);
  }
  auto out = m.begin();
  for (auto it = m.begin(); it != m.end();) {
    auto last = it;
    while (last + 1 != m.end() && last[1].first == it->first) ++last;
    if (out != last) *out = std::move(*last);
    ++out;
    it = last + 1;
  }
  m.erase(out, m.end());
  return o;
}

Object::iterator Object::lower_bound(std::string_view key) {
  return std::lower_bound(members_.begin(), members_.end(), key,
                          [](const value_type& m, std::string_view k) { return m.first < k; });
}

Object::iterator Object::find(std::string_view key) {
  auto it = lower_bound(key);
  return it != members_.end() && it->first == key ? it : members_.end();
}

Object::const_iterator Object::find(std::string_view key) const { return const_cast<Object*>(this)->find(key); }

std::pair<Object::iterator, bool> Object::insert_or_assign(std::string key, Value v) {
  auto it = lower_bound(key);
  if (it != members_.end() && it->first == key) {
    it->second = std::move(v);
    return {it, false};
  }
  return {members_.emplace(it, std::move(key), std::move(v)), true};
}

std::pair<Object::iterator, bool> Object::emplace(std::string key, Value v) {
  auto it = lower_bound(key);
  if (it != members_.end() && it->first == key) return {it, false};
  return {members_.emplace(it, std::move(key), std::move(v)), true};
}

Object::iterator Object::erase(const_iterator at) { return members_.erase(at); }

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
    case Kind::Int: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::UInt: return static_cast<double>(std::get<std::uint64_t>(v_));
    default: return std::get<double>(v_);
  }
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const auto& o = as_object();
  auto it = o.find(key);
  return it == o.end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view key) {
  return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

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
