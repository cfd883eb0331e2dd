#include "core/rules_schema.h"

#include <type_traits>
#include <utility>
#include <variant>

namespace rared::core {

using json::insert_description;
using json::insert_property;
using json::SchemaBuilder;
using json::Value;

namespace {

// The schema of an operand, from its declaration: the struct variants are
// records, the others wrap one value.
template <class C>
Value operand_schema(SchemaBuilder& b) {
  if constexpr (json::DeclaredRecord<C>) {
    return json::record_json_schema<C>(b);
  } else {
    return json::schema_of<decltype(C::value)>(b);
  }
}

}  // namespace

Value rule_json_schema(SchemaBuilder& b) { return json::record_json_schema<Rule>(b); }

namespace {

// One object schema per kind: `cond` holding the tag, then `value` holding the
// operand (none for the two kinds without one), and the kind's own text.
template <std::size_t I>
Value cond_variant_schema(SchemaBuilder& b) {
  using C = std::variant_alternative_t<I, decltype(Cond::v)>;
  Value v = json::tagged_variant_schema("cond", kCondTagNames[I]);
  if constexpr (!std::is_same_v<C, Cond::FoldersOnly> && !std::is_same_v<C, Cond::FilesOnly>)
    insert_property(v, "value", false, operand_schema<C>(b));
  insert_description(v, json::Enum<Cond::Kind>::docs[I]);
  return v;
}

template <std::size_t... I>
Value cond_one_of(SchemaBuilder& b, std::index_sequence<I...>) {
  Value one_of = Value::array();
  (one_of.push(cond_variant_schema<I>(b)), ...);
  return one_of;
}

}  // namespace

Value cond_json_schema(SchemaBuilder& b) {
  Value s = Value::object();
  s.set("oneOf", cond_one_of(b, std::make_index_sequence<std::variant_size_v<decltype(Cond::v)>>{}));
  return s;
}

Value target_json_schema(SchemaBuilder&) {
  return json::EnumSchema().unit("inbox").data("fence", json::uuid_schema()).finish();
}

Value rule_set_subschema(SchemaBuilder& b) { return json::schema_of<RuleSet>(b); }
Value target_subschema(SchemaBuilder& b) { return json::schema_of<Target>(b); }

Value vec_of_type_category_json_schema(SchemaBuilder& b) {
  return json::array_schema(json::schema_of<TypeCategory>(b));
}

Value root_schema_rule_set() {
  return json::root_schema_document(json::Record<RuleSet>::name, json::record_json_schema<RuleSet>);
}
Value root_schema_rule() { return json::root_schema_document(json::Record<Rule>::name, rule_json_schema); }
Value root_schema_cond() { return json::root_schema_document(json::SchemaOf<Cond>::name, cond_json_schema); }

}  // namespace rared::core
