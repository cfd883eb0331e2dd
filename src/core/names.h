#pragma once
// Name tables of the model's enumerations: a name maps to its value by exact,
// byte-for-byte match; a value maps to its name by position.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "json/messages.h"
#include "platform/result.h"

namespace rared::core {

template <class E, std::size_t N>
Result<E> enum_from_name(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return fail(json::unknown_variant(name, std::span<const std::string_view>(names)));
}

template <class E, std::size_t N>
std::string_view enum_name(E value, const std::array<std::string_view, N>& names) {
  return names[static_cast<std::size_t>(value)];
}

}  // namespace rared::core
