#pragma once
// A JSON value held back whole while the reader looks for what decides its
// type (the tag of an adjacently tagged enum that comes after its content).
// Unlike json::Value it keeps the text as read: an object's members stay in
// text order and a repeated member stays repeated, so decoding it later
// reports the same faults in the same order as reading the text in place.
//
// Decoding differs from the text reader only in enumerations: a string works
// as usual; a single-member object names the variant, its member holding null
// or an empty object; any other object fails with "invalid value: map,
// expected map with a single key", and any other value with "invalid type:
// {}, expected string or map". Errors are the message alone; the caller
// places them.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/messages.h"
#include "json/reader.h"
#include "json/record.h"
#include "json/value.h"

namespace rared::json {

struct HeldText {
  enum class Kind : std::uint8_t { Scalar, Array, Object };
  Kind kind = Kind::Scalar;
  // The value's text as read (well-formed, within the reader's text, which
  // must outlive it): holding a value costs nothing however large it is, and
  // each decoding step reads only the level it needs.
  std::string_view text;

  bool is_null() const { return kind == Kind::Scalar && text == "null"; }
};

// Reads the next value whole; its arrays and objects draw on the nesting
// budget while they are open.
bool read_held(Reader& r, HeldText& out);

// "null", "string \"x\"", "sequence", "map", ... as in the shape messages.
std::string describe_held(const HeldText& h);

// The value as a json::Value (a repeated member: the later one stays), for
// codecs that take any JSON value.
Value held_to_value(const HeldText& h);

// Calls visit(key, child) for each element (key empty) or member of an array
// or object, in text order, while it returns true; the key lives only until
// visit returns. Returns false when visit did.
bool each_child(const HeldText& h, const std::function<bool(std::string_view, const HeldText&)>& visit);
// The number of elements or members.
std::size_t child_count(const HeldText& h);

template <class T>
bool from_held(const HeldText& h, T& out, std::string& error);

namespace held_detail {

inline bool enum_index(const HeldText& h, std::span<const std::string_view> names, std::size_t& index,
                       std::string& error) {
  auto find = [&](std::string_view s) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) {
        index = i;
        return true;
      }
    }
    return value_error(error, unknown_variant(s, names));
  };
  if (h.kind == HeldText::Kind::Scalar && h.text.starts_with('"')) return find(held_to_value(h).as_string());
  if (h.kind == HeldText::Kind::Object) {
    if (child_count(h) != 1) return value_error(error, invalid_value("map", "map with a single key"));
    return each_child(h, [&](std::string_view key, const HeldText& inner) {
      if (!find(key)) return false;
      const bool unit = inner.is_null() || (inner.kind == HeldText::Kind::Object && child_count(inner) == 0);
      if (!unit) return value_error(error, invalid_type(describe_held(inner), "unit"));
      return true;
    });
  }
  return value_error(error, invalid_type(describe_held(h), "string or map"));
}

template <DeclaredRecord T>
struct HeldRecord {
  static constexpr std::size_t N = field_count<T>();
  using FromFn = bool (*)(const HeldText&, T&, std::string&);

  template <std::size_t I>
  static bool one(const HeldText& h, T& out, std::string& error) {
    const auto& f = std::get<I>(Record<T>::fields);
    return from_held(h, out.*(f.member), error);
  }
  template <std::size_t... I>
  static constexpr std::array<FromFn, N> table(std::index_sequence<I...>) {
    return {&one<I>...};
  }
  static constexpr std::array<FromFn, N> kFrom = table(std::make_index_sequence<N>{});

  // Members in text order: unknown ones skipped, a known one at most once,
  // then the missing required fields in declaration order.
  static bool decode(const HeldText& h, T& out, std::string& error) {
    using C = Codec<T>;
    if (h.kind == HeldText::Kind::Object) {
      std::bitset<N> seen;
      const bool read = each_child(h, [&](std::string_view key, const HeldText& item) {
        const std::size_t index = C::find(key);
        if (index == C::npos) return true;
        if (seen[index]) return value_error(error, duplicate_field(C::kKeys[index]));
        seen[index] = true;
        return kFrom[index](item, out, error);
      });
      if (!read) return false;
      if (const auto missing = C::first_missing(seen)) return value_error(error, missing_field(*missing));
      return true;
    }
    if (h.kind == HeldText::Kind::Array) {
      std::size_t i = 0;
      bool failed = false;
      each_child(h, [&](std::string_view, const HeldText& item) {
        if (i == N) return false;  // more elements than fields: counted below
        failed = !kFrom[i](item, out, error);
        ++i;
        return !failed;
      });
      if (failed) return false;
      const std::size_t count = child_count(h);
      for (; i < N; ++i) {
        if (C::kNeeds[i] == Need::Defaulted) continue;
        return value_error(error, invalid_length(i, record_expecting_length<T>()));
      }
      if (count > N) return value_error(error, invalid_length(count, "fewer elements in array"));
      return true;
    }
    return value_error(error, invalid_type(describe_held(h), record_expecting<T>()));
  }
};

template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};

}  // namespace held_detail

template <class T>
bool from_held(const HeldText& h, T& out, std::string& error) {
  if constexpr (DeclaredEnum<T>) {
    std::size_t index = 0;
    if (!held_detail::enum_index(h, std::span<const std::string_view>(Enum<T>::names), index, error)) return false;
    out = static_cast<T>(index);
    return true;
  } else if constexpr (DeclaredRecord<T>) {
    return held_detail::HeldRecord<T>::decode(h, out, error);
  } else if constexpr (is_optional_v<T>) {
    if (h.is_null()) {
      out.reset();
      return true;
    }
    out.emplace();
    return from_held(h, *out, error);
  } else if constexpr (held_detail::is_vector<T>::value) {
    if (h.kind != HeldText::Kind::Array) return value_error(error, invalid_type(describe_held(h), "a sequence"));
    out.clear();
    return each_child(h, [&](std::string_view, const HeldText& e) {
      out.emplace_back();
      return from_held(e, out.back(), error);
    });
  } else {
    return Codec<T>::from_value(held_to_value(h), out, error);
  }
}

}  // namespace rared::json
