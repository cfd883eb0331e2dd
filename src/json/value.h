#pragma once
// The tool's universal data carrier: a JSON value. Objects keep their members
// in ascending byte order of their keys; numbers keep the kind they were read
// or built with (a non-negative integer is always held as unsigned, a negative
// one as signed, so equal integers compare equal).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rared::json {

class Value;
using Array = std::vector<Value>;

// An object's members, each key once, in ascending byte order of the keys. A
// sorted vector rather than a node tree: a large reply holds hundreds of
// thousands of small objects, and one block per object builds, walks and frees
// several times quicker than one node per member.
class Object {
 public:
  using value_type = std::pair<std::string, Value>;
  using Members = std::vector<value_type>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;
  using const_reverse_iterator = Members::const_reverse_iterator;

  Object() = default;
  // Of a repeated key the first one counts (as when inserting into a map).
  Object(std::initializer_list<value_type> members);
  // Members in any order; of a repeated key the last one counts.
  static Object from_members(Members members);

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  const_reverse_iterator rbegin() const;
  const_reverse_iterator rend() const;
  std::size_t size() const;
  bool empty() const;

  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  // Inserts, or replaces the value of an existing key (second: inserted).
  std::pair<iterator, bool> insert_or_assign(std::string key, Value v);
  // Inserts unless the key is there (second: inserted).
  std::pair<iterator, bool> emplace(std::string key, Value v);
  iterator erase(const_iterator at);

  friend bool operator==(const Object& a, const Object& b);

 private:
  iterator lower_bound(std::string_view key);
  Members members_;
};

enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) { set_signed(i); }
  Value(long i) { set_signed(i); }
  Value(long long i) { set_signed(i); }
  Value(unsigned u) : v_(static_cast<std::uint64_t>(u)) {}
  Value(unsigned long u) : v_(static_cast<std::uint64_t>(u)) {}
  Value(unsigned long long u) : v_(static_cast<std::uint64_t>(u)) {}
  Value(double d) : v_(d) {}
  Value(float f) : v_(static_cast<double>(f)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
  static Value object() { return Value(Object{}); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_int() const { return kind() == Kind::Int || kind() == Kind::UInt; }  // integer of either sign
  bool is_float() const { return kind() == Kind::Float; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  // Accessors: the caller checks the kind first.
  bool as_bool() const { return std::get<bool>(v_); }
  std::int64_t as_i64() const;   // Int, or UInt that fits
  std::uint64_t as_u64() const;  // UInt
  double as_f64() const;         // any number, converted
  const std::string& as_string() const { return std::get<std::string>(v_); }
  std::string& as_string() { return std::get<std::string>(v_); }
  const Array& as_array() const { return std::get<Array>(v_); }
  Array& as_array() { return std::get<Array>(v_); }
  const Object& as_object() const { return std::get<Object>(v_); }
  Object& as_object() { return std::get<Object>(v_); }

  // Object member by exact key, or nullptr (also when this is not an object).
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Inserts or replaces a member; turns a null value into an object first.
  Value& set(std::string key, Value v);
  // Appends to an array; turns a null value into an array first.
  Value& push(Value v);

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> v_;
  // Signed integers: non-negative values are held as unsigned.
  void set_signed(long long i) {
    if (i >= 0) v_.emplace<3>(static_cast<std::uint64_t>(i)); else v_.emplace<2>(static_cast<std::int64_t>(i));
  }
};

inline Object::iterator Object::begin() { return members_.begin(); }
inline Object::iterator Object::end() { return members_.end(); }
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline Object::const_reverse_iterator Object::rbegin() const { return members_.rbegin(); }
inline Object::const_reverse_iterator Object::rend() const { return members_.rend(); }
inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

}  // namespace rared::json
