/*
 * Builds JSON Schema fragments as json::Value trees: scalar schemas for the codec types, arrays,
 * nullable wrappers, record properties and enumerations. The helpers in the anonymous namespace
 * make typed objects and find or create keywords, so insert_property, insert_description,
 * insert_default and embed can grow one schema in place. Each of those first turns the any-value
 * schema `true` into an empty object. EnumSchema gathers variants through unit() and data() calls,
 * and finish() turns them into one schema.
 */
#include "json/schema.h"

#include <utility>

namespace rared::json {

namespace {

// typed("integer", "uint8") gives {"type":"integer","format":"uint8"}; an empty format leaves the
// "format" key out.
Value typed(std::string_view type, std::string_view format = {}) {
  Value s = Value::object();
  s.set("type", Value(type));
  if (!format.empty()) s.set("format", Value(format));
  return s;
}

// {"type": "string", "const": NAME}
Value const_string(std::string_view name) {
  Value s = typed("string");
  s.set("const", Value(name));
  return s;
}

// Only u8 and u16 pass a maximum; the wider widths get a format alone. For example,
// integer("uint16", 65535, true) gives
// {"type":"integer","format":"uint16","minimum":0,"maximum":65535}.
Value integer(std::string_view format, std::optional<std::uint64_t> maximum, bool unsigned_) {
  Value s = typed("integer", format);
  if (unsigned_) s.set("minimum", Value(0u));
  if (maximum) s.set("maximum", Value(*maximum));
  return s;
}

// The "type" keyword holds either one type name or an array of names, and both forms are checked
// here.
bool type_admits_null(const Value& type) {
  if (type.is_string()) return type.as_string() == "null";
  if (type.is_array()) {
    for (const Value& t : type.as_array())
      if (t.is_string() && t.as_string() == "null") return true;
  }
  return false;
}

// The boolean `true` admits every value, null included, and `false` admits none. An object admits
// null when its own "type" or the "type" of any "anyOf" branch names null; no other keyword is
// looked at.
bool admits_null(const Value& s) {
  if (s.is_bool()) return s.as_bool();
  if (!s.is_object()) return false;
  if (const Value* t = s.find("type"); t && type_admits_null(*t)) return true;
  if (const Value* any = s.find("anyOf"); any && any->is_array()) {
    for (const Value& alt : any->as_array())
      if (const Value* t = alt.find("type"); t && type_admits_null(*t)) return true;
  }
  return false;
}

// The any-value schema `true` cannot carry keywords; its keyword form is {}.
void make_object(Value& schema) {
  if (!schema.is_object()) schema = Value::object();
}

// The keyword KEY of an object schema, set to EMPTY first when absent.
Value& keyword(Value& schema, std::string_view key, Value empty) {
  // Returns a reference into schema so the caller can add to the keyword in place. Callers run
  // make_object first, so find and set always act on an object.
  Value* k = schema.find(key);
  return k != nullptr ? *k : schema.set(std::string(key), std::move(empty));
}

}  // namespace

// Produces {"$ref": "#/$defs/NAME"}, with NAME appended as given.
Value SchemaBuilder::reference(std::string_view name) {
  Value s = Value::object();
  std::string ref = "#/$defs/";
  ref += name;
  s.set("$ref", Value(std::move(ref)));
  return s;
}

Value bool_schema() { return typed("boolean"); }
Value u8_schema() { return integer("uint8", 255, true); }
Value u16_schema() { return integer("uint16", 65535, true); }
Value u32_schema() { return integer("uint32", std::nullopt, true); }
Value u64_schema() { return integer("uint64", std::nullopt, true); }
Value uint_schema() { return integer("uint", std::nullopt, true); }
Value u128_schema() { return integer("uint128", std::nullopt, true); }
Value i32_schema() { return integer("int32", std::nullopt, false); }
Value i64_schema() { return integer("int64", std::nullopt, false); }
Value f32_schema() { return typed("number", "float"); }
Value f64_schema() { return typed("number", "double"); }
Value string_schema() { return typed("string"); }
Value uuid_schema() { return typed("string", "uuid"); }
Value any_schema() { return Value(true); }

Value array_schema(Value items) {
  Value s = typed("array");
  s.set("items", std::move(items));
  return s;
}

// Setting both bounds to n pins the length: n = 3 gives minItems 3 and maxItems 3.
Value fixed_array_schema(Value items, std::size_t n) {
  Value s = array_schema(std::move(items));
  s.set("minItems", Value(static_cast<std::uint64_t>(n)));
  s.set("maxItems", Value(static_cast<std::uint64_t>(n)));
  return s;
}

// A schema that already admits null comes back unchanged, and so does a boolean schema. When the
// shape comes from $ref or a combinator, adding null to a sibling "type" would still leave that
// keyword in force. So the schema is wrapped as anyOf [schema, {"type":"null"}] instead.
Value nullable(Value s) {
  if (admits_null(s)) return s;
  if (!s.is_object()) return s;
  for (std::string_view k : {"$ref", "if", "allOf", "anyOf", "oneOf"}) {
    if (s.find(k) != nullptr) {
      Value wrapped = Value::object();
      wrapped.set("anyOf", Value::array({std::move(s), typed("null")}));
      return wrapped;
    }
  }
  Value* type = s.find("type");
  if (type == nullptr) return s;  // no shape of these documents lacks all of the above
  // Otherwise null joins the type list: "string" becomes ["string","null"], and an existing array
  // of types gets "null" appended.
  if (type->is_string()) {
    *type = Value::array({*type, Value("null")});
  } else if (type->is_array()) {
    type->push(Value("null"));
  }
  return s;
}

Value record_schema() { return typed("object"); }

// "properties" and "required" are created on first use, so fields can be added one call at a time.
// Optional fields are left out of "required".
void insert_property(Value& record, std::string_view key, bool optional, Value member) {
  make_object(record);
  keyword(record, "properties", Value::object()).set(std::string(key), std::move(member));
  if (!optional) keyword(record, "required", Value::array()).push(Value(key));
}

void insert_description(Value& schema, std::string_view text) {
  // An empty text adds nothing and leaves the schema as it was, even a boolean one.
  if (text.empty()) return;
  make_object(schema);
  schema.set("description", Value(text));
}

void insert_default(Value& schema, Value value) {
  make_object(schema);
  schema.set("default", std::move(value));
}

// Merges a flattened record's schema into outer. "properties" and "required" are combined, and any
// other keyword is copied only when outer lacks it, so outer's own keywords win. A boolean inner
// adds nothing.
void embed(Value& outer, const Value& inner) {
  make_object(outer);
  if (!inner.is_object()) return;
  for (const auto& [key, val] : inner.as_object()) {
    if (key == "properties" && val.is_object()) {
      Value& props = keyword(outer, "properties", Value::object());
      for (const auto& [k, v] : val.as_object()) props.set(k, v);
    } else if (key == "required" && val.is_array()) {
      Value& req = keyword(outer, "required", Value::array());
      for (const Value& r : val.as_array()) req.push(r);
    } else if (outer.find(key) == nullptr) {
      outer.set(key, val);
    }
  }
}

EnumSchema& EnumSchema::unit(std::string_view name, std::string_view doc) {
  units_.push_back({std::string(name), std::string(doc)});
  return *this;
}

EnumSchema& EnumSchema::data(std::string_view name, Value content, std::string_view doc) {
  data_.push_back({std::string(name), std::move(content), std::string(doc)});
  return *this;
}

// Undocumented units share one string enum, and each documented unit becomes a const string with
// its description. With no documented units and no data variants, the plain enum alone is the
// result; otherwise every part goes under oneOf. For example, units a and b without docs plus c
// with a doc give oneOf [{enum [a,b]}, {const c}].
Value EnumSchema::finish(std::string_view doc) const {
  Value plain = Value::array();
  Value documented = Value::array();
  for (const Unit& u : units_) {
    if (u.doc.empty()) {
      plain.push(Value(u.name));
    } else {
      Value c = const_string(u.name);
      c.set("description", Value(u.doc));
      documented.push(std::move(c));
    }
  }
  Value s;
  if (documented.as_array().empty() && data_.empty()) {
    s = typed("string");
    s.set("enum", std::move(plain));
  } else {
    Value one_of = Value::array();
    if (!plain.as_array().empty()) {
      Value group = typed("string");
      group.set("enum", std::move(plain));
      one_of.push(std::move(group));
    }
    for (Value& d : documented.as_array()) one_of.push(std::move(d));
    // Each data variant is an object whose single required property is its name, holding the
    // content; additionalProperties false rejects any other member.
    for (const Data& d : data_) {
      Value v = record_schema();
      insert_property(v, d.name, false, d.content);
      v.set("additionalProperties", Value(false));
      insert_description(v, d.doc);
      one_of.push(std::move(v));
    }
    s = Value::object();
    s.set("oneOf", std::move(one_of));
  }
  insert_description(s, doc);
  return s;
}

// An object whose tag_key must hold exactly the string name; callers add the remaining members
// with insert_property or embed.
Value tagged_variant_schema(std::string_view tag_key, std::string_view name) {
  Value v = record_schema();
  insert_property(v, tag_key, false, const_string(name));
  return v;
}

}  // namespace rared::json
