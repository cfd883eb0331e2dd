#pragma once
// Shorthands for the JSON declarations of the core records, so that each
// enumeration, hand-written codec and hand-written schema is declared in one
// line plus whatever it says of its own.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "json/record.h"

namespace rared::core {

// The texts of an enumeration's variants by position, as many as it has names,
// given only for the variants that have one; the others have "".
template <class E, std::size_t N>
constexpr std::array<std::string_view, N> variant_docs(const std::array<std::string_view, N>& /*names*/,
                                                       std::initializer_list<std::pair<E, std::string_view>> given) {
  std::array<std::string_view, N> docs{};
  for (const auto& [variant, text] : given) docs[static_cast<std::size_t>(variant)] = text;
  return docs;
}

}  // namespace rared::core

// Used inside namespace rared::json:
//
// Enum<core::TYPE>, named "TYPE", its names the table core::kTYPENames; the
// enumeration's own `doc` or its variants' `docs` may follow.
#define RARED_CORE_ENUM(Type, ...)                             \
  template <>                                                  \
  struct Enum<core::Type> {                                    \
    static constexpr std::string_view name = #Type;            \
    static constexpr const auto& names = core::k##Type##Names; \
    __VA_ARGS__                                                \
  };

// A codec written by hand (reading the text, writing the request line), for
// a type with a shape of its own.
#define RARED_CORE_CODEC(Type)                                \
  template <>                                                 \
  struct Codec<core::Type> {                                  \
    static bool read(Reader& r, core::Type& out);             \
    static void write(std::string& out, const core::Type& v); \
  };

// The schema of a type with a hand-written codec, published as the definition
// "TYPE" that its uses reference. Needs json/schema.h.
#define RARED_CORE_NAMED_SCHEMA(Type)                               \
  template <>                                                       \
  struct SchemaOf<core::Type> : NamedSchema<SchemaOf<core::Type>> { \
    static constexpr std::string_view name = #Type;                 \
    static Value json_schema(SchemaBuilder& b);                     \
  };
