#include "core/rules_schema.h"

namespace rared::core {

using json::insert_description;
using json::insert_property;
using json::SchemaBuilder;
using json::Value;

namespace {

constexpr std::string_view kListDoc = "Ordered; the first matching rule wins (after class ordering).";
constexpr std::string_view kAllOfDoc = "All conditions must hold (AND).";
constexpr std::string_view kTemplateDoc =
    "The \"\xE5\xBF\xAB\xE9\x80\x9F\xE6\xB7\xBB\xE5\x8A\xA0\" template this rule came from (see [`Template::key`]), "
    "so the template\nis offered once even after the user renames the rule.";
constexpr std::string_view kClassTargetDoc = "Shortcut-target rules always evaluate first.";
constexpr std::string_view kInstallersDoc =
    "Setup packages: `.msi`/`.msix`/`.appx` families and `.exe` files whose name says\n"
    "setup/install. Listed after `Programs` in the enum but matched first when a rule using\n"
    "it precedes the Programs rule (first match wins).";
constexpr std::string_view kCreatedTimeDoc = "Minutes since midnight, local time; wraps past midnight when `from > to`.";
constexpr std::string_view kCreatedWeekdayDoc = "0 = Monday \xE2\x80\xA6 6 = Sunday.";
constexpr std::string_view kIdleDaysDoc =
    "Days since the item was last written or last opened from a fence, whichever is later,\n"
    "is at least `min`. Never matches when the age is unknown.";

// The operand object of "name" and "shortcutTarget".
Value op_value_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  insert_property(s, "op", false, str_op_subschema(b));
  insert_property(s, "value", false, json::string_schema());
  return s;
}

// The schema of a kind's operand; empty (null) for the kinds without one.
Value cond_value_schema(SchemaBuilder& b, Cond::Kind kind) {
  using K = Cond::Kind;
  switch (kind) {
    case K::Type: return vec_of_type_category_json_schema(b);
    case K::Ext:
    case K::ExactName: return json::array_schema(json::string_schema());
    case K::Name:
    case K::ShortcutTarget: return op_value_schema(b);
    case K::Glob: return json::string_schema();
    case K::FoldersOnly:
    case K::FilesOnly: return Value();
    case K::SizeMb: {
      Value s = json::record_schema();
      insert_property(s, "min", true, json::nullable(json::f64_schema()));
      insert_property(s, "max", true, json::nullable(json::f64_schema()));
      return s;
    }
    case K::CreatedTime: {
      Value s = json::record_schema();
      insert_property(s, "from_min", false, json::u16_schema());
      insert_property(s, "to_min", false, json::u16_schema());
      return s;
    }
    case K::CreatedWeekday: return json::array_schema(json::u8_schema());
    case K::Origin: return origin_subschema(b);
    case K::IdleDays: {
      Value s = json::record_schema();
      insert_property(s, "min", false, json::u32_schema());
      return s;
    }
  }
  return Value();
}

std::string_view cond_kind_doc(Cond::Kind kind) {
  switch (kind) {
    case Cond::Kind::CreatedTime: return kCreatedTimeDoc;
    case Cond::Kind::CreatedWeekday: return kCreatedWeekdayDoc;
    case Cond::Kind::IdleDays: return kIdleDaysDoc;
    default: return {};
  }
}

}  // namespace

std::string_view rule_set_schema_name() { return "RuleSet"; }
std::string_view rule_schema_name() { return "Rule"; }
std::string_view cond_schema_name() { return "Cond"; }
std::string_view target_schema_name() { return "Target"; }
std::string_view class_schema_name() { return "Class"; }
std::string_view type_category_schema_name() { return "TypeCategory"; }
std::string_view str_op_schema_name() { return "StrOp"; }

Value rule_set_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  insert_property(s, "defaultTarget", false, target_subschema(b));
  insert_property(s, "keepUpdated", false, json::bool_schema());
  Value list = vec_of_rule_json_schema(b);
  insert_description(list, kListDoc);
  insert_property(s, "list", false, std::move(list));
  return s;
}

Value rule_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  insert_property(s, "id", false, json::uuid_schema());
  insert_property(s, "name", false, json::string_schema());
  insert_property(s, "enabled", false, json::bool_schema());
  insert_property(s, "target", false, target_subschema(b));
  Value all_of = vec_of_cond_json_schema(b);
  insert_description(all_of, kAllOfDoc);
  insert_property(s, "allOf", false, std::move(all_of));
  insert_property(s, "priorityClass", false, class_subschema(b));
  Value tmpl = json::nullable(json::string_schema());
  insert_description(tmpl, kTemplateDoc);
  insert_property(s, "template", true, std::move(tmpl));
  return s;
}

Value cond_json_schema(SchemaBuilder& b) {
  Value one_of = Value::array();
  for (std::size_t i = 0; i < kCondTagNames.size(); ++i) {
    const auto kind = static_cast<Cond::Kind>(i);
    Value v = json::tagged_variant_schema("cond", kCondTagNames[i]);
    Value operand = cond_value_schema(b, kind);
    if (!operand.is_null()) insert_property(v, "value", false, std::move(operand));
    insert_description(v, cond_kind_doc(kind));
    one_of.push(std::move(v));
  }
  Value s = Value::object();
  s.set("oneOf", std::move(one_of));
  return s;
}

Value target_json_schema(SchemaBuilder&) {
  return json::EnumSchema().unit("inbox").data("fence", json::uuid_schema()).finish();
}

Value class_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  for (std::string_view n : kClassNames) e.unit(n, n == "target" ? kClassTargetDoc : std::string_view{});
  return e.finish();
}

Value type_category_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  for (std::string_view n : kTypeCategoryNames) e.unit(n, n == "installers" ? kInstallersDoc : std::string_view{});
  return e.finish();
}

Value str_op_json_schema(SchemaBuilder&) { return json::string_enum_schema(kStrOpNames); }

Value rule_set_subschema(SchemaBuilder& b) { return b.subschema(rule_set_schema_name(), rule_set_json_schema); }
Value rule_subschema(SchemaBuilder& b) { return b.subschema(rule_schema_name(), rule_json_schema); }
Value cond_subschema(SchemaBuilder& b) { return b.subschema(cond_schema_name(), cond_json_schema); }
Value target_subschema(SchemaBuilder& b) { return b.subschema(target_schema_name(), target_json_schema); }
Value class_subschema(SchemaBuilder& b) { return b.subschema(class_schema_name(), class_json_schema); }
Value type_category_subschema(SchemaBuilder& b) {
  return b.subschema(type_category_schema_name(), type_category_json_schema);
}
Value str_op_subschema(SchemaBuilder& b) { return b.subschema(str_op_schema_name(), str_op_json_schema); }

Value vec_of_rule_json_schema(SchemaBuilder& b) { return json::array_schema(rule_subschema(b)); }
Value vec_of_cond_json_schema(SchemaBuilder& b) { return json::array_schema(cond_subschema(b)); }
Value vec_of_type_category_json_schema(SchemaBuilder& b) { return json::array_schema(type_category_subschema(b)); }

Value root_schema_rule_set() { return json::root_schema_document(rule_set_schema_name(), rule_set_json_schema); }
Value root_schema_rule() { return json::root_schema_document(rule_schema_name(), rule_json_schema); }
Value root_schema_cond() { return json::root_schema_document(cond_schema_name(), cond_json_schema); }

}  // namespace rared::core
