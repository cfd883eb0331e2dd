/*
 * Holds the storage behind JSON values. A Value is a tag plus inline bytes: short strings stay in
 * place, while longer strings, arrays and objects live in separate blocks that the value owns.
 * Arrays grow with realloc and relocate their Values as raw bytes. Objects keep their members
 * sorted by key in a vector and look them up by binary search. An empty array or object is held as
 * a null block pointer: const accessors then return a shared empty block, and mutable accessors
 * allocate one on first use.
 */
#include "json/value.h"

#include <cstdlib>

namespace rared::json {

namespace {

// A string too long to live inside its value: its length, then its bytes.
struct LongString {
  std::size_t size;
  // Declared with one byte but allocated as offsetof(LongString, data) plus the string length, so
  // the text runs past the struct; no terminator is stored.
  char data[1];
};

void* allocate(std::size_t bytes) {
  // Failure throws as new does, so callers never receive null.
  void* p = std::malloc(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// --- Array --------------------------------------------------------------------

Array::Array(std::initializer_list<Value> items) {
  reserve(items.size());
  for (const Value& v : items) emplace_back(v);
}

Array::Array(const Array& other) {
  reserve(other.size_);
  for (const Value& v : other) emplace_back(v);
}

Array::~Array() {
  clear();
  std::free(data_);
}

void Array::clear() {
  // Destroys from the back, in reverse order of construction; the buffer stays allocated for
  // reuse.
  for (std::size_t i = size_; i > 0; --i) data_[i - 1].~Value();
  size_ = 0;
}

void Array::grow(std::size_t min_cap) {
  // Doubles the capacity, starting at 4, unless the request needs more: capacity 4 with min_cap 10
  // gives 10, not 8.
  std::size_t cap = cap_ == 0 ? 4 : cap_ * 2;
  if (cap < min_cap) cap = min_cap;
  reserve(cap);
}

void Array::reserve(std::size_t n) {
  if (n <= cap_) return;
  // Values hold no pointer into themselves, so their bytes can move with
  // realloc; a large block then grows in place or by remapping its pages.
  void* p = std::realloc(static_cast<void*>(data_), n * sizeof(Value));
  if (p == nullptr) throw std::bad_alloc();
  data_ = static_cast<Value*>(p);
  cap_ = n;
}

void Array::push_back(Value v) { emplace_back(std::move(v)); }

void Array::move_tail(std::size_t from, Array& out) {
  const std::size_t n = size_ - from;
  out.reserve(n);
  // A raw copy is allowed for the same reason as in reserve; the source slots are not destroyed
  // because ownership passes to out with the bytes.
  if (n > 0) std::memcpy(static_cast<void*>(out.data_), data_ + from, n * sizeof(Value));
  out.size_ = n;
  size_ = from;  // the moved bytes now belong to `out`
}

bool operator==(const Array& a, const Array& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

// --- Object -------------------------------------------------------------------

Object::Object(std::initializer_list<value_type> members) {
  for (const value_type& m : members) emplace(m.first, m.second);
}

void Object::key_order(std::span<const value_type> members, std::vector<std::uint32_t>& order) {
  // Sort positions, not members: a position moves cheaply, and each member
  // then moves once, into its place.
  order.resize(members.size());
  // Positions are 32-bit, so the member count must fit in 32 bits.
  for (std::size_t i = 0; i < members.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  auto by_key = [&](std::uint32_t a, std::uint32_t b) { return members[a].first < members[b].first; };
  if (order.size() <= 32) {
    // Insertion sort: stable, with no scratch buffer, for the small objects
    // that make up most of a large reply.
    for (std::size_t i = 1; i < order.size(); ++i) {
      const std::uint32_t moving = order[i];
      std::size_t j = i;
      for (; j > 0 && by_key(moving, order[j - 1]); --j) order[j] = order[j - 1];
      order[j] = moving;
    }
  } else {
    std::stable_sort(order.begin(), order.end(), by_key);
  }
  // Equal keys sit together in text order: the last of each run stays.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Keys b, a, b at positions 0, 1, 2 sort to 1, 0, 2; the run of b keeps only 2, so the later b
    // wins and order becomes 1, 2.
    if (k + 1 < order.size() && members[order[k + 1]].first == members[order[k]].first) continue;
    order[kept++] = order[k];
  }
  order.resize(kept);
}

Object Object::take_in_order(std::span<value_type> members, std::span<const std::uint32_t> order) {
  Object o;
  o.members_.reserve(order.size());
  // Members are moved out, so the caller's span is left holding moved-from entries.
  for (std::uint32_t i : order) o.members_.push_back(std::move(members[i]));
  return o;
}

Object Object::from_members(std::span<value_type> members) {
  std::vector<std::uint32_t> order;
  key_order(members, order);
  return take_in_order(members, order);
}

Object::const_iterator Object::lower_bound(std::string_view key) const {
  return std::lower_bound(members_.begin(), members_.end(), key,
                          [](const value_type& m, std::string_view k) { return std::string_view(m.first) < k; });
}

Object::const_iterator Object::find(std::string_view key) const {
  auto it = lower_bound(key);
  return it != members_.end() && it->first == key ? it : members_.end();
}

Object::iterator Object::find(std::string_view key) {
  // Reuses the const search and turns its iterator into a mutable one through its offset from the
  // start.
  return members_.begin() + (static_cast<const Object*>(this)->find(key) - members_.cbegin());
}

std::pair<Object::iterator, bool> Object::emplace(std::string key, Value v) {
  auto at = members_.begin() + (lower_bound(key) - members_.cbegin());
  // A key already present is left unchanged and reported with false; insert_or_assign relies on
  // this to find the member it overwrites.
  if (at != members_.end() && at->first == key) return {at, false};
  return {members_.emplace(at, std::move(key), std::move(v)), true};
}

std::pair<Object::iterator, bool> Object::insert_or_assign(std::string key, Value v) {
  // Either inserts a null placeholder or finds the existing member, then assigns, so both cases
  // end with V under KEY.
  auto [it, inserted] = emplace(std::move(key), Value());
  it->second = std::move(v);
  return {it, inserted};
}

// --- Value --------------------------------------------------------------------

Value::Value(Array a) : tag_(Tag::Array) { store<Array*>(a.empty() ? nullptr : new Array(std::move(a))); }

// An empty object takes no block; the mutable as_object supplies one when it is first needed.
Value::Value(Object o) : tag_(Tag::Object) { store<Object*>(o.empty() ? nullptr : new Object(std::move(o))); }

Value Value::object() { return Value(Object()); }

Value Value::array(std::initializer_list<Value> items) { return Value(Array(items)); }

// Starting as Null means the assignments below have no block to release first.
Value::Value(const Value& other) : tag_(Tag::Null) {
  switch (other.tag_) {
    case Tag::Array:
      *this = Value(other.as_array());
      return;
    case Tag::Object:
      *this = Value(other.as_object());
      return;
    case Tag::LongString:
      set_string(other.as_string());
      return;
    default:
      // Scalars and inline strings hold no pointer, so their bytes are copied whole, tag included.
      std::memcpy(static_cast<void*>(this), &other, sizeof(Value));
  }
}

Value& Value::operator=(const Value& other) {
  // Copies first and then moves the temporary in, so a throwing copy leaves this value as it was.
  if (this != &other) *this = Value(other);
  return *this;
}

void Value::set_string(std::string_view s) {
  // Strings of up to kInline bytes stay in place, with their length kept in bytes_[kInline].
  if (s.size() <= kInline) {
    tag_ = Tag::String;
    std::memcpy(bytes_, s.data(), s.size());
    bytes_[kInline] = static_cast<unsigned char>(s.size());
    return;
  }
  auto* block = static_cast<LongString*>(allocate(offsetof(LongString, data) + s.size()));
  block->size = s.size();
  std::memcpy(block->data, s.data(), s.size());
  tag_ = Tag::LongString;
  store(block);
}

void Value::destroy_block() {
  switch (tag_) {
    case Tag::Array:
      delete load<Array*>();
      break;
    case Tag::Object:
      delete load<Object*>();
      break;
    case Tag::LongString:
      std::free(load<LongString*>());
      break;
    default:
      break;
  }
  // Resetting to Null keeps a later destroy from freeing the same block twice.
  tag_ = Tag::Null;
}

double Value::as_f64() const {
  switch (tag_) {
    case Tag::Int:
      // Integers convert to double, so magnitudes above 2^53 may round.
      return static_cast<double>(as_i64());
    case Tag::UInt:
      return static_cast<double>(as_u64());
    default:
      return load<double>();
  }
}

std::string_view Value::as_string() const {
  if (tag_ == Tag::LongString) {
    const auto* block = load<const LongString*>();
    return {block->data, block->size};
  }
  // Inline text has no terminator; the view's length comes from the stored count.
  return {reinterpret_cast<const char*>(bytes_), bytes_[kInline]};
}

namespace {
const Array kNoElements;
const Object kNoMembers;
}  // namespace

template <class Block>
const Block& Value::block_or(const Block& empty) const {
  const Block* b = load<const Block*>();
  // A null pointer stands for an empty block; the shared static keeps the returned reference
  // valid.
  return b != nullptr ? *b : empty;
}

template <class Block>
Block& Value::block() {
  Block* b = load<Block*>();
  if (b == nullptr) {
    // The block is created on the first mutable access, so an empty array or object costs no
    // allocation until it is written.
    b = new Block();
    store(b);
  }
  return *b;
}

const Array& Value::as_array() const { return block_or(kNoElements); }
Array& Value::as_array() { return block<Array>(); }
const Object& Value::as_object() const { return block_or(kNoMembers); }
Object& Value::as_object() { return block<Object>(); }

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const Object& o = as_object();
  auto it = o.find(key);
  return it == o.end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(static_cast<const Value*>(this)->find(key)); }

Value& Value::set(std::string key, Value v) {
  // A null value first becomes an empty object, so set can start an object from nothing.
  if (is_null()) *this = Value(Object());
  return as_object().insert_or_assign(std::move(key), std::move(v)).first->second;
}

Value& Value::push(Value v) {
  // As with set, a null value becomes an empty array before the push.
  if (is_null()) *this = Value(Array());
  Array& a = as_array();
  a.push_back(std::move(v));
  return a.back();
}

bool operator==(const Value& a, const Value& b) {
  // Int and UInt are distinct kinds, so 1 held as Int and 1 held as UInt compare unequal.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return a.as_bool() == b.as_bool();
    case Kind::Int:
    case Kind::UInt:
      return a.as_u64() == b.as_u64();
    case Kind::Float:
      // Compared as doubles: NaN never equals itself, and 0.0 equals -0.0.
      return a.as_f64() == b.as_f64();
    case Kind::String:
      return a.as_string() == b.as_string();
    case Kind::Array:
      return a.as_array() == b.as_array();
    case Kind::Object:
      return a.as_object() == b.as_object();
  }
  return false;
}

}  // namespace rared::json
