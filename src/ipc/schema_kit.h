/*
 * Helpers that build JSON Schema fragments as json::Value objects. SchemaBuilder collects each
 * named definition once and hands back $ref objects, and root_schema_document wraps a top-level
 * schema with title, $schema and the collected $defs. The scalar helpers produce type and format
 * objects, which nullable, insert_description, insert_default and insert_property then adjust.
 * merge_embedded and plain_enum_schema compose larger schemas from these pieces.
 */
#pragma once
// Small vocabulary for writing record schemas as tables: member-type schemas,
// properties with their texts and defaults, references into $defs and the
// document frame. TEMPORARY: stands in until the shared schema builder lands.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "json/value.h"

namespace rared::ipc::kit {

using json::Value;

class SchemaBuilder {
 public:
  using BuildFn = std::function<Value(SchemaBuilder&)>;
  Value subschema(std::string_view name, const BuildFn& build) {
    Value ref = Value::object();
    ref.set("$ref", "#/$defs/" + std::string(name));
    // The name is registered before build runs, so a type that refers to itself while being built
    // gets its $ref without being built again. A later request for the same name returns the $ref
    // and never calls build.
    if (registered_.insert(std::string(name)).second) {
      Value s = build(*this);
      definitions_.set(std::string(name), std::move(s));
    }
    return ref;
  }
  const Value& definitions() const { return definitions_; }

 private:
  Value definitions_ = Value::object();
  std::set<std::string, std::less<>> registered_;
};

inline Value root_schema_document(std::string_view name, const SchemaBuilder::BuildFn& build) {
  SchemaBuilder b;
  Value s = build(b);
  // A title set by build is kept; otherwise the document's name becomes the title. $defs is added
  // only when at least one subschema was registered.
  if (!s.find("title")) s.set("title", std::string(name));
  s.set("$schema", "https://json-schema.org/draft/2020-12/schema");
  if (!b.definitions().as_object().empty()) s.set("$defs", b.definitions());
  return s;
}

inline Value typed(std::string_view type) {
  Value s = Value::object();
  s.set("type", std::string(type));
  return s;
}
inline Value with_format(Value s, std::string_view format) {
  s.set("format", std::string(format));
  return s;
}
inline Value schema_bool() { return typed("boolean"); }
inline Value schema_string() { return typed("string"); }
inline Value schema_uuid() { return with_format(typed("string"), "uuid"); }
inline Value schema_u8() {
  Value s = with_format(typed("integer"), "uint8");
  // Only uint8 gets a maximum of 255; the wider unsigned formats get just a minimum of 0.
  s.set("minimum", 0);
  s.set("maximum", 255);
  return s;
}
inline Value schema_u32() {
  Value s = with_format(typed("integer"), "uint32");
  s.set("minimum", 0);
  return s;
}
inline Value schema_u64() {
  Value s = with_format(typed("integer"), "uint64");
  s.set("minimum", 0);
  return s;
}
inline Value schema_usize() {
  Value s = with_format(typed("integer"), "uint");
  s.set("minimum", 0);
  return s;
}
inline Value schema_i32() { return with_format(typed("integer"), "int32"); }
inline Value schema_i64() { return with_format(typed("integer"), "int64"); }
inline Value schema_f32() { return with_format(typed("number"), "float"); }
inline Value schema_f64() { return with_format(typed("number"), "double"); }
inline Value schema_any() { return Value(true); }
inline Value schema_array(Value items) {
  Value s = typed("array");
  s.set("items", std::move(items));
  return s;
}

// Boolean schemas pass through unchanged. A $ref is wrapped in anyOf with a null schema, because
// its type lives in the referenced definition. A string type becomes a pair, so "integer" turns
// into ["integer","null"]. A schema without a string type is returned as it is.
inline Value nullable(Value s) {
  if (s.is_bool()) return s;
  if (s.find("$ref")) {
    Value out = Value::object();
    out.set("anyOf", Value::array({std::move(s), typed("null")}));
    return out;
  }
  if (const Value* t = s.find("type"); t && t->is_string()) {
    Value pair = Value::array({*t, Value("null")});
    s.set("type", std::move(pair));
  }
  return s;
}

inline void insert_description(Value& schema, std::string_view text) {
  // A boolean schema such as schema_any's true cannot carry keywords, so it is replaced by an
  // empty object, which also accepts any value.
  if (schema.is_bool()) schema = Value::object();
  schema.set("description", std::string(text));
}
inline void insert_default(Value& schema, Value v) {
  if (schema.is_bool()) schema = Value::object();
  schema.set("default", std::move(v));
}
inline void insert_property(Value& schema, std::string_view key, bool optional, Value member) {
  schema.as_object()["properties"].set(std::string(key), std::move(member));
  // Each non-optional key is appended to required in call order, so the list follows the order in
  // which properties were added.
  if (!optional) schema.as_object()["required"].push(std::string(key));
}

// Puts an embedded type's own schema into the record that carries its members
// at its own level: properties join, required keys are appended, keywords the
// outer schema lacks are copied, keywords both have keep the outer value.
inline void merge_embedded(Value& outer, const Value& inner) {
  for (const auto& [k, v] : inner.as_object()) {
    if (k == "properties") {
      for (const auto& [pk, pv] : v.as_object()) outer.as_object()["properties"].set(pk, pv);
    } else if (k == "required") {
      for (const auto& r : v.as_array()) outer.as_object()["required"].push(r);
    } else if (!outer.find(k)) {
      outer.set(k, v);
    }
  }
}

// An enum of plain variants, some with a text: the untexted names gathered in
// one `enum` first, then one `const` schema per texted variant.
struct EnumVariant {
  std::string_view name;
  std::string_view text;  // empty: none
};
template <class Range>
Value plain_enum_schema(const Range& variants, std::string_view text = {}) {
  Value plain = Value::array();
  Value described = Value::array();
  for (const EnumVariant& v : variants) {
    // Example: variant a with no text and variant b with text "B" give
    // {oneOf:[{type:string,enum:[a]},{type:string,const:b,description:B}]}. When no variant has
    // text, the result is just {type:string,enum:[...]}.
    if (v.text.empty()) {
      plain.push(std::string(v.name));
    } else {
      Value one = typed("string");
      one.set("const", std::string(v.name));
      one.set("description", std::string(v.text));
      described.push(std::move(one));
    }
  }
  Value s = Value::object();
  if (described.as_array().empty()) {
    s = typed("string");
    s.set("enum", std::move(plain));
  } else {
    Value one_of = Value::array();
    if (!plain.as_array().empty()) {
      Value group = typed("string");
      group.set("enum", std::move(plain));
      one_of.push(std::move(group));
    }
    for (auto& d : described.as_array()) one_of.push(std::move(d));
    s.set("oneOf", std::move(one_of));
  }
  if (!text.empty()) s.set("description", std::string(text));
  return s;
}

}  // namespace rared::ipc::kit
