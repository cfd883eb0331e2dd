#pragma once
// Typed records: a record is a plain struct plus one declaration, and that one
// declaration drives the reader (JSON text or a Value in memory), the
// request-line writer and, through for_each_field, the JSON Schema.
//
// Declaring a record (in the header that owns the struct):
//
//   struct Rect { std::int32_t x = 0, y = 0, w = 0, h = 0; };
//
//   namespace rared::json {
//   template <> struct Record<ipc::Rect> {
//     static constexpr std::string_view name = "Rect";        // "struct Rect" in messages
//     static constexpr std::string_view doc = "A rectangle";  // optional
//     static constexpr auto fields = std::make_tuple(
//         field("x", &ipc::Rect::x, Need::Required, "left edge"),
//         field("y", &ipc::Rect::y),                           // Required, no text
//         field("w", &ipc::Rect::w),
//         field("h", &ipc::Rect::h));
//   };
//   }  // namespace rared::json
//
// Need::Required: absent fails with "missing field `{}`" (object form) or
//   "invalid length {}, expected struct X with N elements" (array form).
// Need::Optional: a std::optional member; absent from an object means empty,
//   but the array form still needs the element. null reads as empty.
// Need::Defaulted: absent (from an object, or at the end of an array) keeps
//   the value the default-constructed struct holds; write defaults as
//   default member initialisers. null is accepted only when the member is a
//   std::optional.
// On writing, an empty std::optional member is left out, unless the field is
// declared with .write_none_as_null().
//
// Enumerations are declared by their name table, in the order of the enum's
// values (0, 1, 2, ...):
//
//   namespace rared::json {
//   template <> struct Enum<core::StrOp> {
//     static constexpr std::string_view name = "StrOp";
//     static constexpr std::array<std::string_view, 5> names = {
//         "contains", "notContains", "startsWith", "endsWith", "is"};
//     // optional: static constexpr std::array<std::string_view, 5> docs = {...};
//   };
//   }
//
// Types with a shape of their own (tagged unions, a value held until its tag
// is seen) specialise Codec<T> by hand with the same functions; from_value is
// needed only where a value already in memory is decoded as that type:
//
//   template <> struct Codec<Target> {
//     static bool read(Reader& r, Target& out);                                 // text
//     static bool from_value(const Value& v, Target& out, std::string& error);  // memory
//     static void write(std::string& out, const Target& v);                     // request line
//   };
//
// Members of the codecs: bool, every integer width (u8 ... i64: "invalid
// value" when out of range, "invalid type" for floats and other kinds), float
// and double, std::string, json::Value (any JSON value), json::Uuid,
// std::optional<T>, std::vector<T>, std::array<T, N>, std::map or std::unordered_map
// keyed by std::string or Uuid, declared records and enumerations.

#include <array>
#include <bitset>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/messages.h"
#include "json/reader.h"
#include "json/uuid.h"
#include "json/value.h"
#include "json/writer.h"
#include "platform/result.h"

namespace rared::json {

// ---------------------------------------------------------------------------
// Declarations

enum class Need : std::uint8_t { Required, Optional, Defaulted };

template <class C, class M>
struct Field {
  using record_type = C;
  using type = M;

  std::string_view key;
  M C::*member;
  Need need = Need::Required;
  std::string_view doc{};
  bool none_as_null = false;
  bool count = false;

  constexpr bool required() const { return need == Need::Required; }
  // Writes an empty optional as null instead of leaving the member out.
  constexpr Field write_none_as_null() const {
    Field f = *this;
    f.none_as_null = true;
    return f;
  }
  // A count or position held in a 64-bit integer: its schema says "uint", the
  // machine word, rather than "uint64".
  constexpr Field as_count() const {
    Field f = *this;
    f.count = true;
    return f;
  }
};

template <class C, class M>
constexpr Field<C, M> field(std::string_view key, M C::*member, Need need = Need::Required, std::string_view doc = {}) {
  return Field<C, M>{key, member, need, doc};
}

// Specialised once per record / enumeration (see the top of this file).
template <class T>
struct Record;
template <class E>
struct Enum;

template <class T>
concept DeclaredRecord = requires {
  Record<T>::name;
  Record<T>::fields;
};

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires {
  Enum<E>::name;
  Enum<E>::names;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
inline constexpr bool is_optional_v = is_optional<T>::value;

template <DeclaredRecord T>
constexpr std::size_t field_count() {
  return std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::fields)>>;
}

// Calls f(field) for every field of T in declaration order. Each field is a
// Field<T, M>: f.key, f.doc, f.need, f.required(), f.member, and the member
// type as typename std::remove_cvref_t<decltype(f)>::type.
template <DeclaredRecord T, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](const auto&... fs) { (f(fs), ...); }, Record<T>::fields);
}

// "struct X" and "struct X with N elements".
template <DeclaredRecord T>
std::string record_expecting() {
  return "struct " + std::string(Record<T>::name);
}
template <DeclaredRecord T>
std::string record_expecting_length() {
  return record_expecting<T>() + " with " + std::to_string(field_count<T>()) + " elements";
}

// ---------------------------------------------------------------------------
// Codecs

template <class T>
struct Codec;

inline bool value_error(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Runs a check that reports its fault as text (a codec's from_value, a key's
// parse) on what was just read; the reader fails with that text just after it.
template <class Check>
bool check_read(Reader& r, Check check) {
  std::string error;
  return check(error) || r.fail(error);
}

template <>
struct Codec<bool> {
  static constexpr std::string_view expecting = "a boolean";
  static bool read(Reader& r, bool& out) { return r.read_bool(out, expecting); }
  static bool from_value(const Value& v, bool& out, std::string& error) {
    if (!v.is_bool()) return value_error(error, invalid_type(describe_found(v), expecting));
    out = v.as_bool();
    return true;
  }
  static void write(std::string& out, bool v) { append_bool(out, v); }
};

template <class T>
constexpr std::string_view integer_name() {
  constexpr bool s = std::is_signed_v<T>;
  switch (sizeof(T)) {
    case 1:
      return s ? "i8" : "u8";
    case 2:
      return s ? "i16" : "u16";
    case 4:
      return s ? "i32" : "u32";
    default:
      return s ? "i64" : "u64";
  }
}

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 8) struct Codec<T> {
  static constexpr std::string_view expecting = integer_name<T>();
  static bool read(Reader& r, T& out) {
    Value n;
    return r.read_number(n, expecting) && check_read(r, [&](std::string& error) { return from_value(n, out, error); });
  }
  static bool from_value(const Value& v, T& out, std::string& error) {
    if (v.kind() == Kind::UInt && v.as_u64() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      out = static_cast<T>(v.as_u64());
      return true;
    }
    if constexpr (std::is_signed_v<T>) {
      if (v.kind() == Kind::Int && v.as_i64() >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
        out = static_cast<T>(v.as_i64());
        return true;
      }
    }
    // An integer out of range has the right type but the wrong value.
    if (v.is_int()) return value_error(error, invalid_value(describe_found(v), expecting));
    return value_error(error, invalid_type(describe_found(v), expecting));
  }
  static void write(std::string& out, T v) {
    if constexpr (std::is_signed_v<T>) {
      append_i64(out, static_cast<std::int64_t>(v));
    } else {
      append_u64(out, static_cast<std::uint64_t>(v));
    }
  }
};

// Nearest 32-bit float; beyond the 32-bit range the value is infinite.
inline float narrow_to_f32(double d) {
  constexpr double kOverflow = 3.4028235677973366e38;  // halfway past the largest float
  if (std::isfinite(d) && std::fabs(d) >= kOverflow) {
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(d > 0 ? 1 : -1));
  }
  return static_cast<float>(d);
}

template <std::floating_point F>
struct Codec<F> {
  static constexpr std::string_view expecting = sizeof(F) == sizeof(float) ? "f32" : "f64";
  static F narrow(double d) {
    if constexpr (sizeof(F) == sizeof(float)) {
      return narrow_to_f32(d);
    } else {
      return d;
    }
  }
  static bool read(Reader& r, F& out) {
    Value n;
    if (!r.read_number(n, expecting)) return false;
    out = narrow(n.as_f64());
    return true;
  }
  static bool from_value(const Value& v, F& out, std::string& error) {
    if (!v.is_number()) return value_error(error, invalid_type(describe_found(v), expecting));
    out = narrow(v.as_f64());
    return true;
  }
  static void write(std::string& out, F v) {
    if constexpr (sizeof(F) == sizeof(float)) {
      append_f32(out, v);
    } else {
      append_f64(out, v);
    }
  }
};

template <>
struct Codec<std::string> {
  static constexpr std::string_view expecting = "a string";
  static bool read(Reader& r, std::string& out) { return r.read_string(out, expecting); }
  static bool from_value(const Value& v, std::string& out, std::string& error) {
    if (!v.is_string()) return value_error(error, invalid_type(describe_found(v), expecting));
    out = v.as_string();
    return true;
  }
  static void write(std::string& out, const std::string& v) { append_string(out, v); }
};

// Any JSON value; its arrays and objects draw on the nesting budget.
template <>
struct Codec<Value> {
  static bool read(Reader& r, Value& out) { return r.read_value(out); }
  static bool from_value(const Value& v, Value& out, std::string&) {
    out = v;
    return true;
  }
  static void write(std::string& out, const Value& v) { append_value(out, v); }
};

template <>
struct Codec<Uuid> {
  static constexpr std::string_view expecting = "a formatted UUID string";
  static bool parse(std::string_view s, Uuid& out, std::string& error) {
    Uuid u;
    if (read_uuid(s, u)) {
      out = u;
      return true;
    }
    return value_error(error, "UUID parsing failed: " + parse_uuid(s).error());
  }
  static bool read(Reader& r, Uuid& out) {
    std::string_view s;
    return r.read_str(s, expecting) && check_read(r, [&](std::string& error) { return parse(s, out, error); });
  }
  static bool from_value(const Value& v, Uuid& out, std::string& error) {
    if (!v.is_string()) return value_error(error, invalid_type(describe_found(v), expecting));
    return parse(v.as_string(), out, error);
  }
  static void write(std::string& out, const Uuid& v) { append_string(out, uuid_to_string(v)); }
};

template <class T>
struct Codec<std::optional<T>> {
  static bool read(Reader& r, std::optional<T>& out) {
    if (r.failed()) return false;
    if (r.peek() == 'n') {
      out.reset();
      return r.read_null();
    }
    out.emplace();
    return Codec<T>::read(r, *out);
  }
  static bool from_value(const Value& v, std::optional<T>& out, std::string& error) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    out.emplace();
    return Codec<T>::from_value(v, *out, error);
  }
  static void write(std::string& out, const std::optional<T>& v) {
    if (v) {
      Codec<T>::write(out, *v);
    } else {
      out += "null";
    }
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static constexpr std::string_view expecting = "a sequence";
  static bool read(Reader& r, std::vector<T>& out) {
    const int c = r.peek_value();
    if (c < 0) return false;
    if (c != '[') return r.invalid_type(expecting);
    out.clear();
    return each_element(r, [&] {
      out.emplace_back();
      return Codec<T>::read(r, out.back());
    });
  }
  static bool from_value(const Value& v, std::vector<T>& out, std::string& error) {
    if (!v.is_array()) return value_error(error, invalid_type(describe_found(v), expecting));
    out.clear();
    out.reserve(v.as_array().size());
    for (const Value& e : v.as_array()) {
      out.emplace_back();
      if (!Codec<T>::from_value(e, out.back(), error)) return false;
    }
    return true;
  }
  static void write(std::string& out, const std::vector<T>& v) {
    out += '[';
    bool first = true;
    for (const T& e : v) {
      if (!first) out += ',';
      first = false;
      Codec<T>::write(out, e);
    }
    out += ']';
  }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
  static std::string expecting() { return "an array of length " + std::to_string(N); }
  static bool read(Reader& r, std::array<T, N>& out) {
    const int c = r.peek_value();
    if (c < 0) return false;
    if (c != '[') return r.invalid_type(expecting());
    return each_fixed_element(
        r, N, [&](std::size_t i) { return Codec<T>::read(r, out[i]); },
        [&](std::size_t i) {
          r.bump();  // the closing bracket
          return r.fail(invalid_length(i, expecting()));
        });
  }
  static bool from_value(const Value& v, std::array<T, N>& out, std::string& error) {
    if (!v.is_array()) return value_error(error, invalid_type(describe_found(v), expecting()));
    const Array& a = v.as_array();
    for (std::size_t i = 0; i < N; ++i) {
      if (i >= a.size()) return value_error(error, invalid_length(i, expecting()));
      if (!Codec<T>::from_value(a[i], out[i], error)) return false;
    }
    if (a.size() > N) return value_error(error, invalid_length(a.size(), "fewer elements in array"));
    return true;
  }
  static void write(std::string& out, const std::array<T, N>& v) {
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) out += ',';
      Codec<T>::write(out, v[i]);
    }
    out += ']';
  }
};

// Keys of maps: text, or a UUID written as text.
template <class K>
struct MapKey;
template <>
struct MapKey<std::string> {
  static bool parse(std::string_view s, std::string& out, std::string&) {
    out.assign(s);
    return true;
  }
  static std::string text(const std::string& k) { return k; }
};
template <>
struct MapKey<Uuid> {
  static bool parse(std::string_view s, Uuid& out, std::string& error) { return Codec<Uuid>::parse(s, out, error); }
  static std::string text(const Uuid& k) { return uuid_to_string(k); }
};

// Maps (std::map, std::unordered_map) whose keys are text or UUIDs: an
// object, one member a key.
template <class Map>
concept KeyedMap = requires {
  typename Map::mapped_type;
  &MapKey<typename Map::key_type>::text;
};

template <KeyedMap Map>
struct Codec<Map> {
  static constexpr std::string_view expecting = "a map";
  using K = typename Map::key_type;
  using T = typename Map::mapped_type;
  static bool read(Reader& r, Map& out) {
    const int c = r.peek_value();
    if (c < 0) return false;
    if (c != '{') return r.invalid_type(expecting);
    out.clear();
    K k{};
    return each_member(
        r,
        [&](std::string_view key) {
          std::string error;
          return MapKey<K>::parse(key, k, error) || r.fail_in_object(error);
        },
        [&] {
          T v{};
          if (!Codec<T>::read(r, v)) return false;
          out.insert_or_assign(std::move(k), std::move(v));  // a repeated key replaces the earlier value
          return true;
        });
  }
  static bool from_value(const Value& v, Map& out, std::string& error) {
    if (!v.is_object()) return value_error(error, invalid_type(describe_found(v), expecting));
    out.clear();
    for (const auto& [key, item] : v.as_object()) {
      K k{};
      if (!MapKey<K>::parse(key, k, error)) return false;
      T t{};
      if (!Codec<T>::from_value(item, t, error)) return false;
      out.insert_or_assign(std::move(k), std::move(t));
    }
    return true;
  }
  static void write(std::string& out, const Map& m) {
    out += '{';
    bool first = true;
    for (const auto& [k, v] : m) {
      if (!first) out += ',';
      first = false;
      append_string(out, MapKey<K>::text(k));
      out += ':';
      Codec<T>::write(out, v);
    }
    out += '}';
  }
};

// Enumerations: a string holding one of the names, or an object whose only
// member is a name holding null.
template <DeclaredEnum E>
struct Codec<E> {
  static constexpr const auto& names = Enum<E>::names;

  static bool index_of(std::string_view s, std::size_t& index) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        index = i;
        return true;
      }
    }
    return false;
  }
  static std::string unknown(std::string_view s) {
    return unknown_variant(s, std::span<const std::string_view>(names));
  }
  static std::string_view name_of(E e) { return names[static_cast<std::size_t>(e)]; }

  static bool read(Reader& r, E& out) {
    std::size_t index = 0;
    bool object_form = false;
    if (!read_variant_tag(r, std::span<const std::string_view>(names), index, object_form)) return false;
    if (object_form && !(r.read_null("unit") && finish_variant(r))) return false;
    out = static_cast<E>(index);
    return true;
  }
  static bool from_value(const Value& v, E& out, std::string& error) {
    std::size_t index = 0;
    if (v.is_string()) {
      if (!index_of(v.as_string(), index)) return value_error(error, unknown(v.as_string()));
      out = static_cast<E>(index);
      return true;
    }
    if (v.is_object()) {
      const Object& o = v.as_object();
      if (o.size() != 1) return value_error(error, invalid_value("map", "map with a single key"));
      const auto& [key, inner] = *o.begin();
      if (!index_of(key, index)) return value_error(error, unknown(key));
      bool unit = inner.is_null() || (inner.is_object() && inner.as_object().empty());
      if (!unit) return value_error(error, invalid_type(describe_found(inner), "unit"));
      out = static_cast<E>(index);
      return true;
    }
    return value_error(error, invalid_type(describe_found(v), "string or map"));
  }
  static void write(std::string& out, E v) { append_string(out, name_of(v)); }
};

// Records: an object (members in any order, unknown ones skipped, each at
// most once) or an array of the fields in declaration order.
template <DeclaredRecord T>
struct Codec<T> {
  static constexpr std::size_t N = field_count<T>();
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static constexpr bool check() {
    bool ok = true;
    for_each_field<T>([&](const auto& f) {
      using M = typename std::remove_cvref_t<decltype(f)>::type;
      if (f.need == Need::Optional && !is_optional_v<M>) ok = false;
      if (f.need == Need::Required && is_optional_v<M>) ok = false;
    });
    return ok;
  }
  static_assert(check(), "Need::Optional is for std::optional members, and a std::optional member is never Required");

  static constexpr std::array<std::string_view, N> keys() {
    std::array<std::string_view, N> k{};
    std::size_t i = 0;
    for_each_field<T>([&](const auto& f) { k[i++] = f.key; });
    return k;
  }
  static constexpr std::array<Need, N> needs() {
    std::array<Need, N> k{};
    std::size_t i = 0;
    for_each_field<T>([&](const auto& f) { k[i++] = f.need; });
    return k;
  }
  static constexpr std::array<std::string_view, N> kKeys = keys();
  static constexpr std::array<Need, N> kNeeds = needs();

  // The field a member name names, or npos. Writers keep the declaration
  // order, so the search starts where the next member is likely to be (the
  // field after the last one found) and goes round from there.
  static std::size_t find(std::string_view key, std::size_t from = 0) {
    for (std::size_t k = 0; k < N; ++k) {
      const std::size_t i = from + k < N ? from + k : from + k - N;
      if (same_key(kKeys[i], key)) return i;
    }
    return npos;
  }
  // Member names are short: a plain loop, inlined, beats a call to memcmp,
  // and the length and first byte turn most other fields away at once.
  static bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // The first Required field that `seen` lacks, in declaration order.
  static std::optional<std::string_view> first_missing(const std::bitset<N>& seen) {
    for (std::size_t i = 0; i < N; ++i) {
      if (!seen[i] && kNeeds[i] == Need::Required) return kKeys[i];
    }
    return std::nullopt;
  }

  template <std::size_t I>
  static bool read_one(Reader& r, T& out) {
    const auto& f = std::get<I>(Record<T>::fields);
    using M = typename std::remove_cvref_t<decltype(f)>::type;
    return Codec<M>::read(r, out.*(f.member));
  }
  template <std::size_t I>
  static bool from_one(const Value& v, T& out, std::string& error) {
    const auto& f = std::get<I>(Record<T>::fields);
    using M = typename std::remove_cvref_t<decltype(f)>::type;
    return Codec<M>::from_value(v, out.*(f.member), error);
  }
  using ReadFn = bool (*)(Reader&, T&);
  using FromFn = bool (*)(const Value&, T&, std::string&);
  template <std::size_t... I>
  static constexpr std::array<ReadFn, N> readers(std::index_sequence<I...>) {
    return {&read_one<I>...};
  }
  template <std::size_t... I>
  static constexpr std::array<FromFn, N> from_values(std::index_sequence<I...>) {
    return {&from_one<I>...};
  }
  static constexpr std::array<ReadFn, N> kReaders = readers(std::make_index_sequence<N>{});
  static constexpr std::array<FromFn, N> kFromValues = from_values(std::make_index_sequence<N>{});

  static bool read(Reader& r, T& out) {
    const int c = r.peek_value();
    if (c < 0) return false;
    if (c == '{') return read_object(r, out);
    if (c == '[') return read_array(r, out);
    return r.invalid_type(record_expecting<T>());
  }

  static bool read_object(Reader& r, T& out) {
    std::bitset<N> seen;
    std::size_t index = npos;
    std::size_t next = 0;  // where the search for the next member starts
    const bool read = each_member(
        r,
        [&](std::string_view key) {
          index = find(key, next);
          if (index == npos) return true;
          if (seen[index]) return r.fail_in_object(duplicate_field(kKeys[index]));
          seen[index] = true;
          next = index + 1 < N ? index + 1 : 0;
          return true;
        },
        [&] { return index == npos ? r.skip_value() : kReaders[index](r, out); });
    if (!read) return false;
    if (const auto missing = first_missing(seen)) return r.fail(missing_field(*missing));
    return true;
  }

  static bool read_array(Reader& r, T& out) {
    return each_fixed_element(
        r, N, [&](std::size_t i) { return kReaders[i](r, out); },
        [&](std::size_t i) {
          if (kNeeds[i] == Need::Defaulted) return true;
          r.bump();  // the closing bracket
          return r.fail(invalid_length(i, record_expecting_length<T>()));
        });
  }

  static bool from_value(const Value& v, T& out, std::string& error) {
    if (v.is_object()) {
      std::bitset<N> seen;
      for (const auto& [key, item] : v.as_object()) {
        std::size_t index = find(key);
        if (index == npos) continue;
        seen[index] = true;
        if (!kFromValues[index](item, out, error)) return false;
      }
      if (const auto missing = first_missing(seen)) return value_error(error, missing_field(*missing));
      return true;
    }
    if (v.is_array()) {
      const Array& a = v.as_array();
      for (std::size_t i = 0; i < N; ++i) {
        if (i >= a.size()) {
          if (kNeeds[i] == Need::Defaulted) continue;
          return value_error(error, invalid_length(i, record_expecting_length<T>()));
        }
        if (!kFromValues[i](a[i], out, error)) return false;
      }
      if (a.size() > N) return value_error(error, invalid_length(a.size(), "fewer elements in array"));
      return true;
    }
    return value_error(error, invalid_type(describe_found(v), record_expecting<T>()));
  }

  // Request-line form: members in declaration order.
  static void write(std::string& out, const T& v) {
    ObjectWriter w(out);
    write_fields(w, v);
    w.end();
  }
  // The members alone, into an object the caller has open (for records
  // flattened into another object).
  static void write_fields(ObjectWriter& w, const T& v) {
    for_each_field<T>([&](const auto& f) {
      using M = typename std::remove_cvref_t<decltype(f)>::type;
      const M& m = v.*(f.member);
      if constexpr (is_optional_v<M>) {
        if (!m && !f.none_as_null) return;
      }
      Codec<M>::write(w.key(f.key), m);
    });
  }
};

// ---------------------------------------------------------------------------
// Entry points

// Reads the next value as a T at the reader's position (sharing its nesting
// budget; no end-of-text check). `out` should be default-constructed.
template <class T>
bool read(Reader& r, T& out) {
  return Codec<T>::read(r, out);
}

// A whole text as one T: nesting budget 128, white space only after it. The
// error is the message with " at line {} column {}".
template <class T>
Result<T> parse_json_as(std::string_view text) {
  Reader r(text);
  T out{};
  if (!Codec<T>::read(r, out) || !r.finish()) return rared::fail(r.error_text());
  return out;
}

// A T from a value already in memory; the error is the message alone.
template <class T>
Result<T> from_json_value(const Value& v) {
  T out{};
  std::string error;
  if (!Codec<T>::from_value(v, out, error)) return rared::fail(std::move(error));
  return out;
}

// Appends the request-line (compact, declaration-order) form of v.
template <class T>
void write_json(std::string& out, const T& v) {
  Codec<T>::write(out, v);
}

template <class T>
std::string to_json_text(const T& v) {
  std::string out;
  Codec<T>::write(out, v);
  return out;
}

// The value as a json::Value (object members then sort by key), e.g. for the
// "default" of a schema.
template <class T>
Value to_json_value(const T& v) {
  auto parsed = parse_json(to_json_text(v));
  return parsed.ok() ? std::move(parsed).value() : Value();
}

}  // namespace rared::json
