#include "core/rules_schema.h"

#include <utility>
#include <variant>

namespace rared::json {

namespace {

// The schema of an operand, from its declaration: the struct variants are
// records, the others wrap one value.
template <class C>
Value operand_schema(SchemaBuilder& b) {
  if constexpr (DeclaredRecord<C>) {
    return record_json_schema<C>(b);
  } else {
    return schema_of<decltype(C::value)>(b);
  }
}

// One object schema per kind: `cond` holding the tag, then `value` holding the
// operand (none for the kinds without one), and the kind's own text.
template <std::size_t I>
Value cond_variant_schema(SchemaBuilder& b) {
  using C = std::variant_alternative_t<I, decltype(core::Cond::v)>;
  Value v = tagged_variant_schema("cond", core::kCondTagNames[I]);
  if constexpr (!core::is_unit_cond<C>) insert_property(v, "value", false, operand_schema<C>(b));
  insert_description(v, Enum<core::Cond::Kind>::docs[I]);
  return v;
}

template <std::size_t... I>
Value cond_one_of(SchemaBuilder& b, std::index_sequence<I...>) {
  Value one_of = Value::array();
  (one_of.push(cond_variant_schema<I>(b)), ...);
  return one_of;
}

}  // namespace

Value SchemaOf<core::Cond>::json_schema(SchemaBuilder& b) {
  Value s = Value::object();
  s.set("oneOf", cond_one_of(b, std::make_index_sequence<std::variant_size_v<decltype(core::Cond::v)>>{}));
  return s;
}

Value SchemaOf<core::Target>::json_schema(SchemaBuilder&) {
  return EnumSchema().unit("inbox").data("fence", uuid_schema()).finish();
}

}  // namespace rared::json

namespace rared::core {

using json::SchemaBuilder;
using json::Value;

Value rule_json_schema(SchemaBuilder& b) { return json::record_json_schema<Rule>(b); }
Value target_subschema(SchemaBuilder& b) { return json::schema_of<Target>(b); }

Value root_schema_rule_set() { return json::root_schema_document("RuleSet", json::record_json_schema<RuleSet>); }
Value root_schema_rule() { return json::root_schema_document("Rule", rule_json_schema); }
Value root_schema_cond() { return json::root_schema_document("Cond", json::SchemaOf<Cond>::json_schema); }

}  // namespace rared::core
