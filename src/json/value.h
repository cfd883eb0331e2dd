#pragma once
// The tool's universal data carrier: a JSON value. Objects keep their members
// in ascending byte order of their keys; numbers keep the kind they were read
// or built with (a non-negative integer is always held as unsigned, a negative
// one as signed, so equal integers compare equal).
//
// A value is 16 bytes. Scalars and strings of up to 14 bytes live inside it;
// a longer string, an array or an object is one heap block it owns (none for
// an empty array or object). Large replies are held at a small multiple of
// their text: the reader builds each array and object once, at its final
// size, and a value's bytes can be moved with memcpy, so arrays grow by
// realloc and the largest ones grow without being copied.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rared::json {

class Value;
class Object;

enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };

class Array;

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : tag_(Tag::Bool) { store(b); }
  Value(int i) { set_signed(i); }
  Value(long i) { set_signed(i); }
  Value(long long i) { set_signed(i); }
  Value(unsigned u) : Value(static_cast<unsigned long long>(u)) {}
  Value(unsigned long u) : Value(static_cast<unsigned long long>(u)) {}
  Value(unsigned long long u) : tag_(Tag::UInt) { store(static_cast<std::uint64_t>(u)); }
  Value(double d) : tag_(Tag::Float) { store(d); }
  Value(float f) : Value(static_cast<double>(f)) {}
  Value(const char* s) : Value(std::string_view(s)) {}
  Value(const std::string& s) : Value(std::string_view(s)) {}
  Value(std::string_view s) { set_string(s); }
  Value(Array a);
  Value(Object o);

  Value(const Value& other);
  Value(Value&& other) noexcept {
    std::memcpy(static_cast<void*>(this), &other, sizeof(Value));
    other.tag_ = Tag::Null;
  }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      // Take the source first: it may live inside the block this value frees.
      unsigned char taken[sizeof(Value)];
      std::memcpy(taken, &other, sizeof(Value));
      other.tag_ = Tag::Null;
      destroy();
      std::memcpy(static_cast<void*>(this), taken, sizeof(Value));
    }
    return *this;
  }
  ~Value() { destroy(); }

  static Value array(std::initializer_list<Value> items = {});
  static Value object();

  Kind kind() const { return tag_ == Tag::LongString ? Kind::String : static_cast<Kind>(tag_); }
  bool is_null() const { return tag_ == Tag::Null; }
  bool is_bool() const { return tag_ == Tag::Bool; }
  bool is_int() const { return tag_ == Tag::Int || tag_ == Tag::UInt; }  // integer of either sign
  bool is_float() const { return tag_ == Tag::Float; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return tag_ == Tag::String || tag_ == Tag::LongString; }
  bool is_array() const { return tag_ == Tag::Array; }
  bool is_object() const { return tag_ == Tag::Object; }

  // Accessors: the caller checks the kind first.
  bool as_bool() const { return load<bool>(); }
  std::int64_t as_i64() const { return static_cast<std::int64_t>(load<std::uint64_t>()); }  // Int, or UInt that fits
  std::uint64_t as_u64() const { return load<std::uint64_t>(); }                            // UInt
  double as_f64() const;                                                                    // any number, converted
  std::string_view as_string() const;
  const Array& as_array() const;
  Array& as_array();
  const Object& as_object() const;
  Object& as_object();

  // Object member by exact key, or nullptr (also when this is not an object).
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Inserts or replaces a member; turns a null value into an object first.
  Value& set(std::string key, Value v);
  // Appends to an array; turns a null value into an array first.
  Value& push(Value v);

  friend bool operator==(const Value& a, const Value& b);

 private:
  // Kind's values, and a string too long to live inside the value.
  enum class Tag : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object, LongString };
  static constexpr std::size_t kInline = 14;  // bytes of a string held inside

  template <class T>
  T load() const {
    T t;
    std::memcpy(&t, bytes_, sizeof t);
    return t;
  }
  template <class T>
  void store(T t) {
    std::memcpy(bytes_, &t, sizeof t);
  }
  void set_signed(long long i) {
    tag_ = i >= 0 ? Tag::UInt : Tag::Int;
    store(static_cast<std::uint64_t>(i));
  }
  void set_string(std::string_view s);
  void destroy() {
    if (tag_ >= Tag::Array) destroy_block();
  }
  void destroy_block();
  // The array or object this value holds; an empty one holds no block.
  template <class Block>
  const Block& block_or(const Block& empty) const;
  template <class Block>
  Block& block();

  alignas(8) unsigned char bytes_[15] = {};  // the payload; an inline string's length is in bytes_[14]
  Tag tag_ = Tag::Null;
};

static_assert(sizeof(Value) == 16);

// The elements of a JSON array: a vector of values whose storage grows by
// realloc (values are relocatable).
class Array {
 public:
  using value_type = Value;
  using iterator = Value*;
  using const_iterator = const Value*;

  Array() = default;
  Array(std::initializer_list<Value> items);
  template <std::input_iterator It>
  Array(It first, It last) {
    for (; first != last; ++first) emplace_back(*first);
  }
  Array(const Array& other);
  Array(Array&& other) noexcept : data_(other.data_), size_(other.size_), cap_(other.cap_) { other.release(); }
  // Copy or move: `other` is built from the source, then takes this array's
  // elements away with it.
  Array& operator=(Array other) noexcept {
    swap(other);
    return *this;
  }
  ~Array();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Value* begin() { return data_; }
  Value* end() { return data_ + size_; }
  const Value* begin() const { return data_; }
  const Value* end() const { return data_ + size_; }
  Value& operator[](std::size_t i) { return data_[i]; }
  const Value& operator[](std::size_t i) const { return data_[i]; }
  Value& front() { return data_[0]; }
  const Value& front() const { return data_[0]; }
  Value& back() { return data_[size_ - 1]; }
  const Value& back() const { return data_[size_ - 1]; }

  void reserve(std::size_t n);
  void push_back(Value v);
  template <class... A>
  Value& emplace_back(A&&... args);
  void clear();
  // Moves the elements from `from` on into `out`, which holds nothing yet, and
  // shortens this array to `from` elements.
  void move_tail(std::size_t from, Array& out);
  void swap(Array& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(cap_, other.cap_);
  }

  friend bool operator==(const Array& a, const Array& b);

 private:
  void release() {
    data_ = nullptr;
    size_ = cap_ = 0;
  }
  void grow(std::size_t min_cap);

  Value* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
};

// The members of a JSON object, held in one vector in ascending byte order of
// their keys, each key once.
class Object {
 public:
  using value_type = std::pair<std::string, Value>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  Object() = default;
  // A repeated key keeps its first value.
  Object(std::initializer_list<value_type> members);
  // Takes members in any order; a repeated key keeps its last value.
  static Object from_members(std::span<value_type> members);
  // The two steps of from_members, for a reader that reuses the order of
  // objects with the same keys: the positions of the members to keep, in
  // ascending key order; then the object of those members, moved out.
  static void key_order(std::span<const value_type> members, std::vector<std::uint32_t>& order);
  static Object take_in_order(std::span<value_type> members, std::span<const std::uint32_t> order);

  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }

  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != end(); }
  // Inserts when the key is absent; else leaves the member as it is.
  std::pair<iterator, bool> emplace(std::string key, Value v);
  std::pair<iterator, bool> insert_or_assign(std::string key, Value v);
  iterator erase(const_iterator it) { return members_.erase(it); }

  friend bool operator==(const Object& a, const Object& b) { return a.members_ == b.members_; }

 private:
  const_iterator lower_bound(std::string_view key) const;
  std::vector<value_type> members_;
};

template <class... A>
Value& Array::emplace_back(A&&... args) {
  if (size_ == cap_) grow(size_ + 1);
  Value* slot = new (data_ + size_) Value(std::forward<A>(args)...);
  ++size_;
  return *slot;
}

}  // namespace rared::json
