#pragma once
// Where a desktop item lives. Shared by the configuration's items and the rule
// condition "origin".

#include <array>
#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace rared::core {

enum class Origin : std::uint8_t { UserDesktop, PublicDesktop, Namespace };

inline constexpr std::array<std::string_view, 3> kOriginNames = {"userDesktop", "publicDesktop", "namespace"};

}  // namespace rared::core

template <>
struct rared::json::Enum<rared::core::Origin> {
  static constexpr std::string_view name = "Origin";
  static constexpr const auto& names = rared::core::kOriginNames;
};
