#pragma once
// Where a desktop item lives. Shared by the configuration's items and the rule
// condition "origin".

#include <array>
#include <cstdint>
#include <string_view>

#include "core/json_decl.h"

namespace rared::core {

enum class Origin : std::uint8_t { UserDesktop, PublicDesktop, Namespace };

inline constexpr std::array<std::string_view, 3> kOriginNames = {"userDesktop", "publicDesktop", "namespace"};

}  // namespace rared::core

namespace rared::json {
RARED_CORE_ENUM(Origin)
}  // namespace rared::json
