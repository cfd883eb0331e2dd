/*
 * Checks the JSON Schema builder in `json/schema.h`, each test building a `Value` and comparing it
 * with expected text through `EXPECT_SCHEMA`. It covers the leaf member schemas, the `nullable`
 * wrapping rules, descriptions and defaults, record properties with their `required` list, enum
 * forms, `embed`, and root documents. `SchemaBuilder::subschema` registers named types so that
 * each lands once under `$defs` and uses of it become `$ref`. The last tests show `SchemaOf`,
 * `Enum` and `Record` specializations driving `schema_of` and `record_json_schema` from C++
 * declarations alone.
 */
#include "json/schema.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../json_oracle.h"

namespace {

using namespace rared::json;
using rared::testing::canonical;
using rared::testing::dump;

// Compares the dumped value against the oracle's canonical form of the expected text, not `Value`
// against `Value`, so a failure prints both as JSON; array order such as `required` still matters.
#define EXPECT_SCHEMA(value, text) EXPECT_EQ(dump(value), canonical(text))

// Only the 8- and 16-bit unsigned schemas carry a `maximum`; 32-bit, 64-bit and `uint` give only
// `minimum` 0. `any_schema` is the bare literal `true`, not an object.
TEST(SchemaBuilder, MemberTypeSchemas) {
  struct Case {
    Value schema;
    const char* expected;
  };
  const Case cases[] = {
      {bool_schema(), R"({"type":"boolean"})"},
      {u8_schema(), R"({"type":"integer","format":"uint8","minimum":0,"maximum":255})"},
      {u16_schema(), R"({"type":"integer","format":"uint16","minimum":0,"maximum":65535})"},
      {u32_schema(), R"({"type":"integer","format":"uint32","minimum":0})"},
      {u64_schema(), R"({"type":"integer","format":"uint64","minimum":0})"},
      {uint_schema(), R"({"type":"integer","format":"uint","minimum":0})"},
      {i32_schema(), R"({"type":"integer","format":"int32"})"},
      {i64_schema(), R"({"type":"integer","format":"int64"})"},
      {f32_schema(), R"({"type":"number","format":"float"})"},
      {f64_schema(), R"({"type":"number","format":"double"})"},
      {string_schema(), R"({"type":"string"})"},
      {uuid_schema(), R"({"type":"string","format":"uuid"})"},
      {any_schema(), "true"},
      {array_schema(string_schema()), R"({"type":"array","items":{"type":"string"}})"},
      {fixed_array_schema(u8_schema(), 3),
       R"({"type":"array","items":{"type":"integer","format":"uint8","minimum":0,"maximum":255},"minItems":3,"maxItems":3})"},
  };
  for (const auto& c : cases) EXPECT_SCHEMA(c.schema, c.expected);
}

// A schema with a plain `type` gets that type widened to an array with `"null"`, and a `$ref` or
// `oneOf` schema is wrapped in `anyOf` with `{"type":"null"}`. `true` stays `true`. Applying
// `nullable` twice gives the same result as once.
TEST(SchemaBuilder, NullableForms) {
  struct Case {
    Value schema;
    const char* expected;
  };
  const Case cases[] = {
      {nullable(uuid_schema()), R"({"type":["string","null"],"format":"uuid"})"},
      {nullable(i64_schema()), R"({"type":["integer","null"],"format":"int64"})"},
      {nullable(fixed_array_schema(u8_schema(), 3)),
       R"({"type":["array","null"],"items":{"type":"integer","format":"uint8","minimum":0,"maximum":255},"minItems":3,"maxItems":3})"},
      {nullable(SchemaBuilder::reference("Rect")), R"({"anyOf":[{"$ref":"#/$defs/Rect"},{"type":"null"}]})"},
      {nullable(EnumSchema().unit("a", "doc").finish()),
       R"({"anyOf":[{"oneOf":[{"type":"string","const":"a","description":"doc"}]},{"type":"null"}]})"},
      {nullable(any_schema()), "true"},
      // Already nullable: unchanged.
      {nullable(nullable(string_schema())), R"({"type":["string","null"]})"},
      {nullable(nullable(SchemaBuilder::reference("Rect"))), R"({"anyOf":[{"$ref":"#/$defs/Rect"},{"type":"null"}]})"},
  };
  for (const auto& c : cases) EXPECT_SCHEMA(c.schema, c.expected);
}

// On `any_schema`, adding a description turns `true` into an object holding only the description.
// An empty description adds nothing.
TEST(SchemaBuilder, DescriptionsAndDefaultsSitBesideTheSchema) {
  Value any = any_schema();
  insert_description(any, "Any value.");
  EXPECT_SCHEMA(any, R"({"description":"Any value."})");

  // On an `anyOf` wrapper, description and default become siblings of `anyOf`; the default
  // `Value()` is written as `null`.
  Value ref = nullable(SchemaBuilder::reference("Rect"));
  insert_description(ref, "Line one\nline two");
  insert_default(ref, Value());
  EXPECT_SCHEMA(
      ref, R"({"anyOf":[{"$ref":"#/$defs/Rect"},{"type":"null"}],"description":"Line one\nline two","default":null})");

  Value plain = bool_schema();
  insert_description(plain, "");
  EXPECT_SCHEMA(plain, R"({"type":"boolean"})");
}

// The third argument marks a property optional. `required` lists only the non-optional ones in
// insertion order, here `zeta` then `mid`, while `properties` holds all three.
TEST(SchemaBuilder, RecordRequiredKeepsDeclarationOrder) {
  Value r = record_schema();
  insert_property(r, "zeta", false, string_schema());
  insert_property(r, "alpha", true, nullable(string_schema()));
  insert_property(r, "mid", false, bool_schema());
  EXPECT_SCHEMA(r, R"({"type":"object","properties":{"zeta":{"type":"string"},"alpha":{"type":["string","null"]},
                       "mid":{"type":"boolean"}},"required":["zeta","mid"]})");

  // A record whose properties are all optional gets no `required` key at all, not an empty array.
  Value all_optional = record_schema();
  insert_property(all_optional, "a", true, bool_schema());
  EXPECT_EQ(all_optional.find("required"), nullptr);
}

// Undocumented units collapse into one string `enum`. Each documented unit becomes its own `const`
// entry placed after that group, and then the whole is a `oneOf`. A data variant becomes a
// one-property object with `additionalProperties` false. `finish(text)` adds a description.
TEST(SchemaBuilder, EnumForms) {
  struct Case {
    Value schema;
    const char* expected;
  };
  const Case cases[] = {
      {EnumSchema().unit("a").unit("b").finish(), R"({"type":"string","enum":["a","b"]})"},
      // A documented variant follows the group, even when declared first.
      {EnumSchema().unit("target", "First.").unit("type").unit("name").finish(),
       R"({"oneOf":[{"type":"string","enum":["type","name"]},{"type":"string","const":"target","description":"First."}]})"},
      // Every variant documented: no group.
      {EnumSchema().unit("acrylic", "Only.").finish(),
       R"({"oneOf":[{"type":"string","const":"acrylic","description":"Only."}]})"},
      // Data variant after the plain group.
      {EnumSchema().data("fence", uuid_schema()).unit("inbox").finish(),
       R"({"oneOf":[{"type":"string","enum":["inbox"]},{"type":"object","properties":{"fence":{"type":"string","format":"uuid"}},
           "required":["fence"],"additionalProperties":false}]})"},
      {EnumSchema().unit("x").unit("y").finish("The enum."),
       R"({"type":"string","enum":["x","y"],"description":"The enum."})"},
  };
  for (const auto& c : cases) EXPECT_SCHEMA(c.schema, c.expected);

  // The tag property is a string `const`, and the tag is listed in `required` ahead of `value`.
  Value v = tagged_variant_schema("cond", "glob");
  insert_property(v, "value", false, string_schema());
  EXPECT_SCHEMA(v, R"({"type":"object","properties":{"cond":{"type":"string","const":"glob"},"value":{"type":"string"}},
                       "required":["cond","value"]})");
}

// `embed` appends the inner properties at the outer record's current position, giving the order
// `index`, `id`, `extra`. Its `required` list is merged the same way, with `note` left out as
// optional. It also copies the inner description.
TEST(SchemaBuilder, EmbedMergesAtItsPlace) {
  Value inner = record_schema();
  insert_property(inner, "id", false, uuid_schema());
  insert_property(inner, "note", true, nullable(string_schema()));
  insert_description(inner, "Inner text.");

  Value outer = record_schema();
  insert_property(outer, "index", false, uint_schema());
  embed(outer, inner);
  insert_property(outer, "extra", false, bool_schema());
  EXPECT_SCHEMA(
      outer,
      R"({"type":"object","description":"Inner text.","properties":{"index":{"type":"integer","format":"uint","minimum":0},
                           "id":{"type":"string","format":"uuid"},"note":{"type":["string","null"]},"extra":{"type":"boolean"}},
                           "required":["index","id","extra"]})");
  // A later description overwrites the one copied in by `embed`.
  insert_description(outer, "Outer text.");
  EXPECT_EQ(*outer.find("description"), Value("Outer text."));

  // Embedding an enum keeps its `oneOf` beside the record's own `"type":"object"`.
  Value with_one_of = record_schema();
  embed(with_one_of, EnumSchema().unit("a", "A.").finish());
  EXPECT_NE(with_one_of.find("oneOf"), nullptr);
  EXPECT_EQ(*with_one_of.find("type"), Value("object"));
}

// A small family of named types: Outer uses Leaf twice and Node, which uses Leaf.
Value leaf_schema(SchemaBuilder&) { return EnumSchema().unit("on").unit("off").finish(); }
// Each call returns a `$ref` to `Leaf`. Three calls, from `outer_schema` and `node_schema`, still
// yield a single `Leaf` entry in `$defs`.
Value leaf_sub(SchemaBuilder& b) { return b.subschema("Leaf", leaf_schema); }
Value node_schema(SchemaBuilder& b) {
  Value s = record_schema();
  insert_property(s, "leaf", false, leaf_sub(b));
  return s;
}
Value outer_schema(SchemaBuilder& b) {
  Value s = record_schema();
  insert_property(s, "a", false, leaf_sub(b));
  Value node = b.subschema("Node", node_schema);
  // A description on a reference sits beside the `$ref`, not inside the definition.
  insert_description(node, "The node.");
  insert_property(s, "node", false, std::move(node));
  insert_property(s, "b", true, nullable(leaf_sub(b)));
  return s;
}
// A type that reaches itself ends in a reference.
Value tree_schema(SchemaBuilder& b) {
  Value s = record_schema();
  // `Tree` is requested while `Tree` is still being built. The expected `$defs` shows this inner
  // request ends in a `$ref` rather than recursing.
  insert_property(s, "children", false, array_schema(b.subschema("Tree", tree_schema)));
  return s;
}

// The root document holds `$schema`, the title and the root's own members, plus `$defs` for every
// registered subschema. The root itself is not in `$defs` unless something refers to it, as with
// `Tree`.
TEST(SchemaBuilder, RootDocumentCollectsEachDefinitionOnce) {
  Value doc = root_schema_document("Outer", outer_schema);
  EXPECT_SCHEMA(doc, R"({
    "$schema":"https://json-schema.org/draft/2020-12/schema","title":"Outer","type":"object",
    "properties":{"a":{"$ref":"#/$defs/Leaf"},"node":{"$ref":"#/$defs/Node","description":"The node."},
                  "b":{"anyOf":[{"$ref":"#/$defs/Leaf"},{"type":"null"}]}},
    "required":["a","node"],
    "$defs":{"Leaf":{"type":"string","enum":["on","off"]},"Node":{"type":"object","properties":{"leaf":{"$ref":"#/$defs/Leaf"}},"required":["leaf"]}}})");

  // With no subschemas registered, the `$defs` key is left out entirely.
  Value lone = root_schema_document("Leaf", leaf_schema);
  EXPECT_EQ(lone.find("$defs"), nullptr);
  EXPECT_EQ(*lone.find("title"), Value("Leaf"));

  Value tree = root_schema_document("Tree", tree_schema);
  ASSERT_NE(tree.find("$defs"), nullptr);
  EXPECT_SCHEMA(
      *tree.find("$defs"),
      R"({"Tree":{"type":"object","properties":{"children":{"type":"array","items":{"$ref":"#/$defs/Tree"}}},"required":["children"]}})");
}

// Declaration-driven: member types map to schemas by their C++ type.
enum class Light { On, Off };
}  // namespace

// The specialization gives `schema_of` a name and a schema function through `NamedSchema`, so
// `Light` is emitted as a `$ref` and defined once.
template <>
struct rared::json::SchemaOf<Light> : rared::json::NamedSchema<rared::json::SchemaOf<Light>> {
  static constexpr std::string_view name = "Light";
  static Value json_schema(SchemaBuilder& b) { return leaf_schema(b); }
};

namespace {
// `std::optional` maps to `nullable`, `std::vector` to `array_schema`, and `std::array<T, N>` to a
// fixed array with `minItems` and `maxItems` set to N.
TEST(SchemaBuilder, SchemaOfFollowsTheMemberType) {
  SchemaBuilder b;
  EXPECT_SCHEMA(schema_of<std::optional<Uuid>>(b), R"({"type":["string","null"],"format":"uuid"})");
  EXPECT_SCHEMA(schema_of<std::vector<std::uint16_t>>(b),
                R"({"type":"array","items":{"type":"integer","format":"uint16","minimum":0,"maximum":65535}})");
  // The extra parentheses keep the comma in `std::array<float, 2>` from splitting the macro
  // arguments.
  EXPECT_SCHEMA((schema_of<std::array<float, 2>>(b)),
                R"({"type":"array","items":{"type":"number","format":"float"},"minItems":2,"maxItems":2})");
  EXPECT_SCHEMA(schema_of<std::optional<Light>>(b), R"({"anyOf":[{"$ref":"#/$defs/Light"},{"type":"null"}]})");
  EXPECT_SCHEMA(schema_of<std::vector<Light>>(b), R"({"type":"array","items":{"$ref":"#/$defs/Light"}})");
  // `Light` is used twice but registered once.
  EXPECT_EQ(b.definitions().size(), 1u);
  EXPECT_TRUE(b.is_registered("Light"));
}

}  // namespace

// A declared record drives its own schema.
namespace {
enum class Size { Small, Large, Huge };
struct Panel {
  std::string title;
  std::optional<std::string> note;  // optional, no default
  std::optional<Size> size;         // defaulted, written as null when empty
  std::optional<std::string> tag;   // defaulted, left out when empty
  bool pinned = true;               // defaulted
  std::vector<Size> sizes;
  std::uint64_t count = 0;
};
}  // namespace

// Names map positionally to enumerators. An empty doc counts as undocumented, so only `huge`
// becomes a `const` entry.
template <>
struct rared::json::Enum<Size> {
  static constexpr std::string_view name = "Size";
  static constexpr std::array<std::string_view, 3> names = {"small", "large", "huge"};
  static constexpr std::array<std::string_view, 3> docs = {"", "", "Rarely used."};
};
// Fields given no `Need` (`sizes`, `count`) come out required, while `Optional` and `Defaulted`
// fields do not. `write_none_as_null` makes the empty default `null`. The expected output also
// shows `pinned` defaulting to `true`, matching its initializer, and `tag` getting no default.
template <>
struct rared::json::Record<Panel> {
  static constexpr std::string_view name = "Panel";
  static constexpr std::string_view doc = "A panel.";
  static constexpr auto fields = std::make_tuple(
      field("title", &Panel::title, Need::Required, "The title."), field("note", &Panel::note, Need::Optional),
      field("size", &Panel::size, Need::Defaulted, "How big.").write_none_as_null(),
      field("tag", &Panel::tag, Need::Defaulted), field("pinned", &Panel::pinned, Need::Defaulted),
      field("sizes", &Panel::sizes), field("count", &Panel::count));
};

namespace {
TEST(SchemaBuilder, DeclaredRecordDrivesItsSchema) {
  Value doc = root_schema_document("Panel", [](SchemaBuilder& b) {
    // The callback sees each property's key and schema and may replace it. Here `count`, which as
    // `uint64_t` would get format `uint64`, is switched to `uint_schema`.
    return record_json_schema<Panel>(b, [](std::string_view key, Value& s) {
      if (key == "count") s = uint_schema();
    });
  });
  EXPECT_SCHEMA(doc, R"({"$schema":"https://json-schema.org/draft/2020-12/schema","title":"Panel","type":"object",
    "description":"A panel.",
    "properties":{
      "title":{"type":"string","description":"The title."},
      "note":{"type":["string","null"]},
      "size":{"anyOf":[{"$ref":"#/$defs/Size"},{"type":"null"}],"description":"How big.","default":null},
      "tag":{"type":["string","null"]},
      "pinned":{"type":"boolean","default":true},
      "sizes":{"type":"array","items":{"$ref":"#/$defs/Size"}},
      "count":{"type":"integer","format":"uint","minimum":0}},
    "required":["title","sizes","count"],
    "$defs":{"Size":{"oneOf":[{"type":"string","enum":["small","large"]},{"type":"string","const":"huge","description":"Rarely used."}]}}})");

  // Asking for `Panel` through `schema_of` also registers `Size`, which `Panel`'s fields reach,
  // giving two definitions.
  SchemaBuilder b;
  EXPECT_SCHEMA(schema_of<std::vector<Panel>>(b), R"({"type":"array","items":{"$ref":"#/$defs/Panel"}})");
  EXPECT_EQ(b.definitions().size(), 2u);  // Panel and Size
}
}  // namespace
