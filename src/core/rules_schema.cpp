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

std::string_view rule_set_schema_name() { return json::Record<RuleSet>::name; }
std::string_view rule_schema_name() { return json::Record<Rule>::name; }
std::string_view cond_schema_name() { return json::SchemaOf<Cond>::name; }
std::string_view target_schema_name() { return json::SchemaOf<Target>::name; }
std::string_view class_schema_name() { return json::Enum<Class>::name; }
std::string_view type_category_schema_name() { return json::Enum<TypeCategory>::name; }
std::string_view str_op_schema_name() { return json::Enum<StrOp>::name; }

Value rule_set_json_schema(SchemaBuilder& b) { return json::record_json_schema<RuleSet>(b); }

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

Value class_json_schema(SchemaBuilder& b) { return json::enum_json_schema<Class>(b); }

Value type_category_json_schema(SchemaBuilder& b) { return json::enum_json_schema<TypeCategory>(b); }

Value str_op_json_schema(SchemaBuilder& b) { return json::enum_json_schema<StrOp>(b); }

Value rule_set_subschema(SchemaBuilder& b) { return json::schema_of<RuleSet>(b); }
Value rule_subschema(SchemaBuilder& b) { return json::schema_of<Rule>(b); }
Value cond_subschema(SchemaBuilder& b) { return json::schema_of<Cond>(b); }
Value target_subschema(SchemaBuilder& b) { return json::schema_of<Target>(b); }
Value class_subschema(SchemaBuilder& b) { return json::schema_of<Class>(b); }
Value type_category_subschema(SchemaBuilder& b) { return json::schema_of<TypeCategory>(b); }
Value str_op_subschema(SchemaBuilder& b) { return json::schema_of<StrOp>(b); }

Value vec_of_rule_json_schema(SchemaBuilder& b) { return json::array_schema(rule_subschema(b)); }
Value vec_of_cond_json_schema(SchemaBuilder& b) { return json::array_schema(cond_subschema(b)); }
Value vec_of_type_category_json_schema(SchemaBuilder& b) { return json::array_schema(type_category_subschema(b)); }

Value root_schema_rule_set() { return json::root_schema_document(rule_set_schema_name(), rule_set_json_schema); }
Value root_schema_rule() { return json::root_schema_document(rule_schema_name(), rule_json_schema); }
Value root_schema_cond() { return json::root_schema_document(cond_schema_name(), cond_json_schema); }

}  // namespace rared::core
