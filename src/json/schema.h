#pragma once
// JSON Schema documents (draft 2020-12) of the tool's records.
//
// One SchemaBuilder holds the state of one document under construction: the
// definitions that become its "$defs" and the names already registered. Every
// named type (a record or an enum) is built at most once per document; wherever
// it is used, a reference {"$ref": "#/$defs/NAME"} stands in its place. Unnamed
// types (booleans, numbers, text, UUIDs, any value, optional values, lists,
// fixed-size arrays) are always written in place.
//
// Using it for a declared record (the usual case)
// ------------------------------------------------
// A record or enum declared with the record machinery (Record<T> / Enum<E>,
// json/record.h) gets its schema from that one declaration:
//
//   Value rect_json_schema(SchemaBuilder& b) { return record_json_schema<ipc::Rect>(b); }
//   Value rect_subschema(SchemaBuilder& b) { return schema_of<ipc::Rect>(b); }  // {"$ref": "#/$defs/Rect"}
//   Value root_schema_rect() { return root_schema_document("Rect", rect_json_schema); }
//
// record_json_schema maps each field, in declaration order: the member's C++
// type gives its schema (SchemaOf below: std::optional<T> is nullable,
// std::vector<T> an array, std::array<T, N> a fixed array, a declared record
// or enum a reference), Field::doc its "description", a Need::Defaulted
// member its "default" (the value of a default-constructed record; none for
// an empty optional that the writer leaves out, "null" with
// write_none_as_null), and Need::Required members form "required".
// Record<T>::doc (optional) is the record's own description. Enum<E>::docs
// (optional, "" for none) documents single variants, which then follow the
// undocumented group as "const" schemas inside "oneOf"; Enum<E>::doc
// (optional) is the enum's own description.
//
// A count held in a 64-bit integer is declared with field(...).as_count() and
// published as format "uint", not "uint64". Members listed in
// Record<T>::unpublished (optional) are read but left out of the schema. Where
// the declaration still says less than the schema must, pass an edit callback:
//
//   record_json_schema<Settings>(b, [](std::string_view key, Value& s) {
//     if (key == "icons") s.set("default", ...);
//   });
//
// Types with a hand-written Codec specialise SchemaOf<T> through NamedSchema
// (a `name` and a `json_schema(SchemaBuilder&)`), so that members of that type
// become references too (see core/rules_schema.h for Target and Cond).
//
// Building a schema by hand
// -------------------------
// The pieces the declared path uses are public: record_schema and
// insert_property (which appends the key to "required" unless the member is
// optional); per member: its type's schema, then insert_description, then
// insert_default; EnumSchema for plain and externally tagged variants;
// tagged_variant_schema for the variants of an adjacently or internally tagged
// union (then insert_property for the content); embed for a record that
// carries another record's members at its own level (build the embedded
// record's own schema, not its reference, and embed it at its place in the
// member order; set the outer record's own description last).
// b.subschema(NAME, fn) registers NAME and builds its definition once per
// document; it returns the reference every time.
//
// Keys of a Value print sorted, so the order of keyword insertion never shows;
// the order of list values ("required", "enum", "oneOf", "anyOf") is the order
// of the calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/record.h"
#include "json/uuid.h"
#include "json/value.h"

namespace rared::json {

// The identifier of the draft 2020-12 meta-schema.
inline constexpr std::string_view kSchemaDialect = "https://json-schema.org/draft/2020-12/schema";

class SchemaBuilder;
using SchemaFn = Value (*)(SchemaBuilder&);

class SchemaBuilder {
 public:
  SchemaBuilder() = default;
  SchemaBuilder(const SchemaBuilder&) = delete;
  SchemaBuilder& operator=(const SchemaBuilder&) = delete;

  // The reference to the named type NAME, building its definition with BUILD
  // the first time the name is met in this document. The name is registered
  // before BUILD runs, so a type that reaches itself ends in a reference.
  template <class F>
  Value subschema(std::string_view name, F&& build) {
    if (registered_.insert(std::string(name)).second) {
      Value def = build(*this);
      definitions_.insert_or_assign(std::string(name), std::move(def));
    }
    return reference(name);
  }

  bool is_registered(std::string_view name) const { return registered_.find(name) != registered_.end(); }
  const Object& definitions() const { return definitions_; }
  Object take_definitions() { return std::move(definitions_); }

  // {"$ref": "#/$defs/NAME"}
  static Value reference(std::string_view name);

 private:
  Object definitions_;
  std::set<std::string, std::less<>> registered_;
};

// The document frame around a type's own schema: a fresh builder builds it,
// then "title" (unless the schema has one), "$schema" and, when any named type
// was reached, "$defs". The type itself is not among the definitions.
template <class F>
Value root_schema_document(std::string_view name, F&& build) {
  SchemaBuilder b;
  Value s = build(b);
  if (s.is_object() && s.find("title") == nullptr) s.set("title", Value(name));
  s.set("$schema", Value(kSchemaDialect));
  Object defs = b.take_definitions();
  if (!defs.empty()) s.set("$defs", Value(std::move(defs)));
  return s;
}

// ---- Schemas of unnamed member types ----
Value bool_schema();
Value u8_schema();
Value u16_schema();
Value u32_schema();
Value u64_schema();
Value uint_schema();  // a count: machine-word unsigned, format "uint"
Value u128_schema();
Value i32_schema();
Value i64_schema();
Value f32_schema();
Value f64_schema();
Value string_schema();
Value uuid_schema();
Value any_schema();  // true
Value array_schema(Value items);
Value fixed_array_schema(Value items, std::size_t n);

// The nullable form of a schema (an optional value): unchanged when it already
// admits null (true, a "null" type, or an "anyOf" holding a null type); an
// "anyOf" of the schema and {"type": "null"} when it holds "$ref", "if",
// "allOf", "anyOf" or "oneOf"; otherwise its "type" gains "null".
Value nullable(Value s);

// ---- Records ----
// {"type": "object"}
Value record_schema();
// Puts MEMBER under "properties" as KEY and, unless OPTIONAL, appends KEY to
// "required" (both created on first use).
void insert_property(Value& record, std::string_view key, bool optional, Value member);
// Sets "description"; the any-value schema `true` first becomes {}. An empty
// text means "no documentation" and changes nothing.
void insert_description(Value& schema, std::string_view text);
// Sets "default"; the any-value schema `true` first becomes {}.
void insert_default(Value& schema, Value value);
// Merges an embedded record's (or enum's) own schema into OUTER at the current
// place of the member order: properties join, required keys are appended,
// keywords OUTER lacks are copied, keywords both have keep OUTER's value.
void embed(Value& outer, const Value& inner);

// ---- Enums ----
// Plain variants (a name, possibly documented) and externally tagged data
// variants ({"NAME": content}). Without any documentation or data the result
// is {"type": "string", "enum": [...]}; otherwise a "oneOf" of the group of
// undocumented names, each documented name as a "const", then each data
// variant as a one-property object with additionalProperties false.
class EnumSchema {
 public:
  EnumSchema& unit(std::string_view name, std::string_view doc = {});
  EnumSchema& data(std::string_view name, Value content, std::string_view doc = {});
  // DOC is the enum's own text ("" for none).
  Value finish(std::string_view doc = {}) const;

 private:
  struct Unit {
    std::string name;
    std::string doc;
  };
  struct Data {
    std::string name;
    Value content;
    std::string doc;
  };
  std::vector<Unit> units_;
  std::vector<Data> data_;
};

// One variant of a tagged union: {"type": "object", "properties": {TAG: {"type":
// "string", "const": NAME}}, "required": [TAG]}. Content members are added by
// the caller with insert_property; the variant's text with insert_description.
Value tagged_variant_schema(std::string_view tag_key, std::string_view name);

// ---- Declaration-driven schemas ----
// SchemaOf<T>::build(b) gives the schema of a member of type T. Primitive,
// optional, list and fixed-array types are provided here; a named type
// specialises SchemaOf (usually via NamedSchema below) so that using it as a
// member yields a reference.
template <class T, class = void>
struct SchemaOf;

template <class T>
Value schema_of(SchemaBuilder& b) {
  return SchemaOf<T>::build(b);
}

// Base for a named type's SchemaOf: Derived provides `static constexpr
// std::string_view name` and `static Value json_schema(SchemaBuilder&)`.
template <class Derived>
struct NamedSchema {
  static Value build(SchemaBuilder& b) { return b.subschema(Derived::name, &Derived::json_schema); }
};

// Types whose schema is always written in place, by one of the functions above.
template <Value (*Schema)()>
struct PlainSchema {
  static Value build(SchemaBuilder&) { return Schema(); }
};
template <>
struct SchemaOf<bool> : PlainSchema<bool_schema> {};
template <>
struct SchemaOf<std::uint8_t> : PlainSchema<u8_schema> {};
template <>
struct SchemaOf<std::uint16_t> : PlainSchema<u16_schema> {};
template <>
struct SchemaOf<std::uint32_t> : PlainSchema<u32_schema> {};
template <>
struct SchemaOf<std::uint64_t> : PlainSchema<u64_schema> {};
template <>
struct SchemaOf<std::int32_t> : PlainSchema<i32_schema> {};
template <>
struct SchemaOf<std::int64_t> : PlainSchema<i64_schema> {};
template <>
struct SchemaOf<float> : PlainSchema<f32_schema> {};
template <>
struct SchemaOf<double> : PlainSchema<f64_schema> {};
template <>
struct SchemaOf<std::string> : PlainSchema<string_schema> {};
template <>
struct SchemaOf<Uuid> : PlainSchema<uuid_schema> {};
template <>
struct SchemaOf<Value> : PlainSchema<any_schema> {};
template <class T>
struct SchemaOf<std::optional<T>> {
  static Value build(SchemaBuilder& b) { return nullable(schema_of<T>(b)); }
};
template <class T>
struct SchemaOf<std::vector<T>> {
  static Value build(SchemaBuilder& b) { return array_schema(schema_of<T>(b)); }
};
template <class T, std::size_t N>
struct SchemaOf<std::array<T, N>> {
  static Value build(SchemaBuilder& b) { return fixed_array_schema(schema_of<T>(b), N); }
};

// ---- Schemas from the record declarations ----

// An enum's definition from its name table: Enum<E>::docs (optional) gives the
// variants' texts ("" for none), Enum<E>::doc (optional) the enum's own.
template <DeclaredEnum E>
Value enum_json_schema(SchemaBuilder&) {
  EnumSchema s;
  for (std::size_t i = 0; i < Enum<E>::names.size(); ++i) {
    std::string_view doc;
    if constexpr (requires { Enum<E>::docs; }) doc = Enum<E>::docs[i];
    s.unit(Enum<E>::names[i], doc);
  }
  std::string_view own;
  if constexpr (requires { Enum<E>::doc; }) own = Enum<E>::doc;
  return s.finish(own);
}

// Whether KEY is among the members of T that are read but not published.
template <DeclaredRecord T>
constexpr bool unpublished_field(std::string_view key) {
  if constexpr (requires { Record<T>::unpublished; }) {
    for (std::string_view k : Record<T>::unpublished)
      if (k == key) return true;
  }
  return false;
}

// A record's definition from its field table, members in declaration order
// (unpublished ones left out): each member's schema from its C++ type ("uint"
// for a count), its text as "description", and for a Defaulted member the
// default as "default" (except an empty optional that the writer leaves out);
// Required members form "required". EDIT (key, schema) may adjust a member's
// schema before it is inserted, for the few members whose declaration does not
// say everything.
template <DeclaredRecord T, class Edit>
Value record_json_schema(SchemaBuilder& b, Edit&& edit) {
  Value s = record_schema();
  for_each_field<T>([&](const auto& f) {
    if (unpublished_field<T>(f.key)) return;
    using M = typename std::remove_cvref_t<decltype(f)>::type;
    Value m;
    if (f.count) {
      m = is_optional_v<M> ? nullable(uint_schema()) : uint_schema();
    } else {
      m = schema_of<M>(b);
    }
    insert_description(m, f.doc);
    if (f.need == Need::Defaulted) {
      const T defaults{};
      const M& d = defaults.*(f.member);
      bool left_out = false;
      if constexpr (is_optional_v<M>) left_out = !d && !f.none_as_null;
      if (!left_out) insert_default(m, to_json_value(d));
    }
    edit(f.key, m);
    insert_property(s, f.key, !f.required(), std::move(m));
  });
  if constexpr (requires { Record<T>::doc; }) insert_description(s, Record<T>::doc);
  return s;
}

template <DeclaredRecord T>
Value record_json_schema(SchemaBuilder& b) {
  return record_json_schema<T>(b, [](std::string_view, Value&) {});
}

template <DeclaredRecord T>
struct SchemaOf<T> {
  static Value build(SchemaBuilder& b) {
    return b.subschema(Record<T>::name, [](SchemaBuilder& bb) { return record_json_schema<T>(bb); });
  }
};
template <DeclaredEnum E>
struct SchemaOf<E> {
  static Value build(SchemaBuilder& b) { return b.subschema(Enum<E>::name, &enum_json_schema<E>); }
};

}  // namespace rared::json
