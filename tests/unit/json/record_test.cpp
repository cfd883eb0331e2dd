/*
 * Tests declared records, enums and hand-written codecs built on rared::json. Record<T> lists
 * fields with a key, a member pointer and an optional Need and doc. Enum<T> lists variant names.
 * Codec<T> may be written by hand from Reader primitives. parse_json_as<T> reads text directly and
 * reports located errors. from_json_value<T> converts a Value that has already been parsed and
 * reports without a location. to_json_text writes in field declaration order. A record reads
 * either as an object, where members match by key, unknown ones are passed over, repeats fail and
 * missing ones are named at the closing brace, or as an array with one element per field in
 * declaration order.
 */
#include "json/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace demo {

enum class Class : std::uint8_t { Target, Type, Name, Time, Custom };
enum class Side : std::uint8_t { Inbox, Fence };
enum class Only : std::uint8_t { One };

// All three fields are declared without a Need and behave as required: any one missing fails.
struct Set {
  Side default_target = Side::Inbox;
  bool keep_updated = false;
  std::vector<std::uint8_t> list;
};

// Only id names Need::Required explicitly; the other fields without a Need behave the same. tmpl
// is Defaulted, so it may be absent.
struct Rule {
  rared::json::Uuid id;
  std::string name;
  bool enabled = false;
  Class priority_class = Class::Target;
  std::int32_t x = 0;
  float scale = 0;
  std::optional<std::string> tmpl;
};

// Both optional members are Defaulted. A JSON null for them leaves them empty.
struct Reply {
  bool ok = false;
  std::optional<rared::json::Value> result;
  std::optional<std::string> warning;
};

// Mixes every Need. Defaulted members before the required version and the Optional limit at the
// end shape the array-form length messages.
struct Doc {
  std::optional<std::string> schema;
  std::uint32_t version = 0;
  std::map<std::string, Set> items;
  std::array<float, 2> pair{};
  std::optional<std::uint16_t> limit;
};

struct Rect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace demo

namespace rared::json {

// The names are given in enumerator order; test cases map "custom" to Class::Custom and "fence" to
// Side::Fence by this position.
template <>
struct Enum<demo::Class> {
  static constexpr std::string_view name = "Class";
  static constexpr std::array<std::string_view, 5> names = {"target", "type", "name", "time", "custom"};
};
template <>
struct Enum<demo::Side> {
  static constexpr std::string_view name = "Side";
  static constexpr std::array<std::string_view, 2> names = {"inbox", "fence"};
};
template <>
struct Enum<demo::Only> {
  static constexpr std::string_view name = "Only";
  static constexpr std::array<std::string_view, 1> names = {"one"};
};

template <>
struct Record<demo::Set> {
  static constexpr std::string_view name = "Set";
  static constexpr auto fields =
      std::make_tuple(field("defaultTarget", &demo::Set::default_target),
                      field("keepUpdated", &demo::Set::keep_updated), field("list", &demo::Set::list));
};

template <>
struct Record<demo::Rule> {
  static constexpr std::string_view name = "Rule";
  static constexpr std::string_view doc = "One rule.";
  static constexpr auto fields =
      std::make_tuple(field("id", &demo::Rule::id, Need::Required, "The rule's id."), field("name", &demo::Rule::name),
                      field("enabled", &demo::Rule::enabled), field("priorityClass", &demo::Rule::priority_class),
                      field("x", &demo::Rule::x), field("scale", &demo::Rule::scale),
                      field("template", &demo::Rule::tmpl, Need::Defaulted, "Optional template."));
};

template <>
struct Record<demo::Reply> {
  static constexpr std::string_view name = "Reply";
  static constexpr auto fields =
      std::make_tuple(field("ok", &demo::Reply::ok), field("result", &demo::Reply::result, Need::Defaulted),
                      field("warning", &demo::Reply::warning, Need::Defaulted));
};

template <>
struct Record<demo::Doc> {
  static constexpr std::string_view name = "Doc";
  // write_none_as_null makes an empty limit be written as null, while an empty schema is left out
  // of the output.
  static constexpr auto fields = std::make_tuple(
      field("$schema", &demo::Doc::schema, Need::Defaulted), field("version", &demo::Doc::version),
      field("items", &demo::Doc::items, Need::Defaulted), field("pair", &demo::Doc::pair, Need::Defaulted),
      field("limit", &demo::Doc::limit, Need::Optional).write_none_as_null());
};

template <>
struct Record<demo::Rect> {
  static constexpr std::string_view name = "Rect";
  static constexpr auto fields = std::make_tuple(field("x", &demo::Rect::x), field("y", &demo::Rect::y),
                                                 field("w", &demo::Rect::w), field("h", &demo::Rect::h));
};

}  // namespace rared::json

// A tagged union read by a hand-written codec: the string "inbox", or a
// one-member object {"inbox": null} or {"fence": "<uuid>"}.
namespace demo {
// inbox picks the variant; fence is meaningful only when inbox is false.
struct Target {
  bool inbox = true;
  rared::json::Uuid fence{};
};
}  // namespace demo

namespace rared::json {
template <>
struct Codec<demo::Target> {
  static constexpr std::array<std::string_view, 2> kNames = {"inbox", "fence"};
  // read_variant_tag sets index into kNames and tells whether the tag came bare or as a one-member
  // object. A bare "fence" is refused because that variant carries a UUID. In object form, "inbox"
  // needs null and "fence" reads a UUID. finish_variant then closes the object and refuses a
  // second member.
  static bool read(Reader& r, demo::Target& out) {
    std::size_t index = 0;
    bool object_form = false;
    if (!read_variant_tag(r, kNames, index, object_form)) return false;
    out.inbox = index == 0;
    if (!object_form) {
      if (index == 1) return r.fail(invalid_type("unit variant", "newtype variant"));
      return true;
    }
    bool ok = index == 0 ? r.read_null("unit") : Codec<Uuid>::read(r, out.fence);
    return ok && finish_variant(r);
  }
  // This codec is not read from a Value: it always fails with a fixed message.
  static bool from_value(const Value&, demo::Target&, std::string& error) {
    return value_error(error, "not read from memory");
  }
  // inbox is written as the bare string and fence as a one-member object, so {"inbox":null} reads
  // back and writes as "inbox".
  static void write(std::string& out, const demo::Target& t) {
    if (t.inbox) {
      append_string(out, "inbox");
      return;
    }
    ObjectWriter w(out);
    Codec<Uuid>::write(w.key("fence"), t.fence);
    w.end();
  }
};
}  // namespace rared::json

namespace {

using rared::json::from_json_value;
using rared::json::parse_json;
using rared::json::parse_json_as;

template <class T>
std::string error_of(std::string_view text) {
  // Reads and converts in one pass, so failures carry line and column.
  auto r = parse_json_as<T>(text);
  return r.ok() ? std::string("<ok>") : r.error();
}

template <class T>
std::string value_error_of(std::string_view text) {
  // Parses first (the text must be valid JSON) and then converts the Value, so messages have no
  // location.
  auto r = from_json_value<T>(parse_json(text).value());
  return r.ok() ? std::string("<ok>") : r.error();
}

struct Case {
  std::string text;
  std::string error;
};

// A quoted UUID ready to splice into JSON text.
constexpr const char* kId = "\"67e55044-10b1-426f-9247-bb680e5fe0c8\"";

// Builds a Rule object with all six non-defaulted members. extra is inserted before the closing
// brace, so it must start with a comma.
std::string rule_object(const std::string& extra = "") {
  return std::string("{\"id\":") + kId + ",\"name\":\"n\",\"enabled\":true,\"priorityClass\":\"type\",\"x\":1," +
         "\"scale\":0.5" + extra + "}";
}

TEST(RecordRead, ObjectForm) {
  // The unknown members index and targetTitle are passed over, nested arrays included.
  auto rule = parse_json_as<demo::Rule>(rule_object(",\"index\":3,\"targetTitle\":{\"deep\":[[[1]]]}")).value();
  EXPECT_EQ(rared::json::uuid_to_string(rule.id), "67e55044-10b1-426f-9247-bb680e5fe0c8");
  EXPECT_EQ(rule.name, "n");
  EXPECT_TRUE(rule.enabled);
  EXPECT_EQ(rule.priority_class, demo::Class::Type);
  EXPECT_EQ(rule.scale, 0.5f);
  EXPECT_FALSE(rule.tmpl.has_value());
  // For an optional string, null leaves it empty while "" sets it to an empty string.
  EXPECT_EQ(parse_json_as<demo::Rule>(rule_object(",\"template\":null")).value().tmpl, std::nullopt);
  EXPECT_EQ(parse_json_as<demo::Rule>(rule_object(",\"template\":\"\"")).value().tmpl, std::string());
}

TEST(RecordRead, MessagesAndPositions) {
  // Missing members are reported at the byte after the closing brace: the first text is 44 bytes
  // long. A repeat fails once its key has been read, before its value. In array form exactly three
  // elements are needed: fewer gives "invalid length" at the closing bracket, and a fourth element
  // is called trailing characters. An unknown member holding 200 nested arrays passes, because
  // skipping it is not held to the 128 budget.
  const Case cases[] = {
      // Missing members are named after the closing brace, in declaration order.
      {R"({"defaultTarget":"inbox","keepUpdated":true})", "missing field `list` at line 1 column 44"},
      {R"({})", "missing field `defaultTarget` at line 1 column 2"},
      // A repeat fails when met, before anything missing is noticed.
      {R"({"keepUpdated":true,"keepUpdated":true})", "duplicate field `keepUpdated` at line 1 column 33"},
      {R"({"list":[],"list" :[]})", "duplicate field `list` at line 1 column 18"},
      {R"(5)", "invalid type: integer `5`, expected struct Set at line 1 column 1"},
      {R"("x")", "invalid type: string \"x\", expected struct Set at line 1 column 3"},
      {R"(null)", "invalid type: null, expected struct Set at line 1 column 4"},
      {R"(  -1.5)", "invalid type: floating point `-1.5`, expected struct Set at line 1 column 6"},
      {R"({"list":{}})", "invalid type: map, expected a sequence at line 1 column 10"},
      {R"({"list":[1,256]})", "invalid value: integer `256`, expected u8 at line 1 column 14"},
      {R"({"list":[-1]})", "invalid value: integer `-1`, expected u8 at line 1 column 11"},
      {R"({"list":[1.0]})", "invalid type: floating point `1.0`, expected u8 at line 1 column 12"},
      {R"({"list":["1"]})", "invalid type: string \"1\", expected u8 at line 1 column 12"},
      {R"({"keepUpdated":1})", "invalid type: integer `1`, expected a boolean at line 1 column 16"},
      {R"({"keepUpdated":nul})", "expected ident at line 1 column 19"},
      {R"({"keepUpdated":nu)", "EOF while parsing a value at line 1 column 17"},
      // Arrays: exactly the fields, in order.
      {R"(["inbox",true,[7]])", "<ok>"},
      {R"(["inbox",true])", "invalid length 2, expected struct Set with 3 elements at line 1 column 14"},
      {R"([])", "invalid length 0, expected struct Set with 3 elements at line 1 column 2"},
      {R"(["inbox",true,[],1])", "trailing characters at line 1 column 18"},
      {R"(["inbox",true,[],])", "trailing comma at line 1 column 18"},
      {R"(["inbox",true,[]] x)", "trailing characters at line 1 column 19"},
      {"[\"inbox\",true,[]] \n\t\r ", "<ok>"},
      // Unknown members are skipped whatever they hold, even when nested deeply.
      {R"({"defaultTarget":"inbox","x":{"y":[1,{"z":null}]},"keepUpdated":false,"list":[]})", "<ok>"},
      {"{\"u\":" + std::string(200, '[') + std::string(200, ']') +
           R"(,"defaultTarget":"inbox","keepUpdated":false,"list":[]})",
       "<ok>"},
      {R"({"u":[1,],"defaultTarget":"inbox"})", "trailing comma at line 1 column 9"},
      {R"({"defaultTarget":"inbox","u":{"a":1,)", "EOF while parsing a value at line 1 column 36"},
      {R"({"defaultTarget":"inbox","u":[1,)", "EOF while parsing a value at line 1 column 32"},
      {R"({"defaultTarget":"inbox","keepUpdated":false,"list":[]} )", "<ok>"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of<demo::Set>(c.text), c.error) << c.text;
}

TEST(RecordRead, DefaultedFieldsInArrayForm) {
  const std::string id = kId;
  // Six elements suffice because the seventh field, template, is Defaulted. Too few elements
  // report the full count of 7.
  auto six = parse_json_as<demo::Rule>("[" + id + ",\"n\",true,\"name\",-3,1]").value();
  EXPECT_EQ(six.x, -3);
  EXPECT_FALSE(six.tmpl.has_value());
  EXPECT_EQ(parse_json_as<demo::Rule>("[" + id + ",\"n\",true,\"name\",-3,1,\"t\"]").value().tmpl, "t");
  EXPECT_EQ(error_of<demo::Rule>("[" + id + ",\"n\",true,\"name\",-3]"),
            "invalid length 5, expected struct Rule with 7 elements at line 1 column 59");
  EXPECT_EQ(error_of<demo::Rule>("[" + id + ",\"n\",true,\"name\",-3,1,null,8]"),
            "trailing characters at line 1 column 67");

  // Optional members still need their element; a defaulted one before a
  // required one makes the reported position larger than the count.
  EXPECT_EQ(error_of<demo::Doc>("[]"), "invalid length 1, expected struct Doc with 5 elements at line 1 column 2");
  EXPECT_EQ(error_of<demo::Doc>("[null,1]"),
            "invalid length 4, expected struct Doc with 5 elements at line 1 column 8");
  auto doc = parse_json_as<demo::Doc>("[null,1,{},[1,2],null]").value();
  EXPECT_EQ(doc.version, 1u);
  EXPECT_EQ(doc.pair[1], 2.0f);

  // Here the required ok is the first field, so an empty array reports 0. A single true is enough
  // for Reply.
  EXPECT_EQ(error_of<demo::Reply>("[]"), "invalid length 0, expected struct Reply with 3 elements at line 1 column 2");
  auto reply = parse_json_as<demo::Reply>("[true]").value();
  EXPECT_TRUE(reply.ok);
  EXPECT_FALSE(reply.result.has_value());
}

TEST(RecordRead, OptionalAndDefaultedMembers) {
  auto reply = parse_json_as<demo::Reply>(R"({"ok":true,"result":[1,2],"warning":"w"})").value();
  EXPECT_EQ(*reply.result, rared::json::Value::array({1, 2}));
  EXPECT_EQ(*reply.warning, "w");
  auto null_result = parse_json_as<demo::Reply>(R"({"ok":true,"result":null})").value();
  EXPECT_FALSE(null_result.result.has_value());
  EXPECT_EQ(error_of<demo::Reply>(R"({"result":1})"), "missing field `ok` at line 1 column 12");
  EXPECT_EQ(error_of<demo::Reply>(R"({"ok":true,"ok":true})"), "duplicate field `ok` at line 1 column 15");
  EXPECT_EQ(error_of<demo::Reply>(R"({"ok":true,"warning":5})"),
            "invalid type: integer `5`, expected a string at line 1 column 22");
  // A JSON value member draws on the nesting budget; 127 levels in all.
  std::string deep = R"({"ok":true,"result":)" + std::string(126, '[') + std::string(126, ']') + "}";
  EXPECT_EQ(error_of<demo::Reply>(deep), "<ok>");
  std::string deeper = R"({"ok":true,"result":)" + std::string(127, '[') + std::string(127, ']') + "}";
  EXPECT_EQ(error_of<demo::Reply>(deeper), "recursion limit exceeded at line 1 column 147");

  // Null is a value only for optional members.
  EXPECT_EQ(error_of<demo::Doc>(R"({"version":1,"items":null})"),
            "invalid type: null, expected a map at line 1 column 25");
  // Map values may use either record form: "b" is the array form with Side "fence", and "a" is the
  // object form with the enum written as {"inbox":null}. 1e39 narrows to float infinity instead of
  // failing.
  auto doc =
      parse_json_as<demo::Doc>(
          R"({"version":4294967295,"items":{"b":["fence",true,[]],"a":{"defaultTarget":{"inbox":null},"keepUpdated":false,"list":[1]}},"pair":[1e39,-0.5]})")
          .value();
  EXPECT_EQ(doc.version, 4294967295u);
  EXPECT_EQ(doc.items.size(), 2u);
  EXPECT_EQ(doc.items["b"].default_target, demo::Side::Fence);
  EXPECT_TRUE(std::isinf(doc.pair[0]));
  // 4294967296 is one more than the u32 maximum, so it is refused. pair needs exactly two
  // elements: one is too short, and a third counts as trailing characters.
  EXPECT_EQ(error_of<demo::Doc>(R"({"version":4294967296})"),
            "invalid value: integer `4294967296`, expected u32 at line 1 column 21");
  EXPECT_EQ(error_of<demo::Doc>(R"({"version":1,"pair":[1]})"),
            "invalid length 1, expected an array of length 2 at line 1 column 23");
  EXPECT_EQ(error_of<demo::Doc>(R"({"version":1,"pair":[1,2,3]})"), "trailing characters at line 1 column 26");
  EXPECT_EQ(error_of<demo::Doc>(R"({"version":1,"limit":65536})"),
            "invalid value: integer `65536`, expected u16 at line 1 column 26");
}

TEST(EnumRead, NameOrSingleMemberObject) {
  // An enum accepts only a name string or a single-member object whose value is null. Any other
  // first byte is refused at column 1 as "expected value". A second member is refused at its
  // comma. The variant list reads "one of" for five names, "`a` or `b`" for two, and just the
  // single name for one.
  const Case cases[] = {
      {R"("custom")", "<ok>"},
      {R"({"custom":null})", "<ok>"},
      {R"( { "custom" : null } )", "<ok>"},
      {R"("Custom")",
       "unknown variant `Custom`, expected one of `target`, `type`, `name`, `time`, `custom` at line 1 column 8"},
      {R"({"Custom":null})",
       "unknown variant `Custom`, expected one of `target`, `type`, `name`, `time`, `custom` at line 1 column 9"},
      {R"(4)", "expected value at line 1 column 1"},
      {R"(true)", "expected value at line 1 column 1"},
      {R"(null)", "expected value at line 1 column 1"},
      {R"(["type"])", "expected value at line 1 column 1"},
      {R"({"custom":5})", "invalid type: integer `5`, expected unit at line 1 column 11"},
      {R"({"custom":{}})", "invalid type: map, expected unit at line 1 column 12"},
      {R"({})", "expected value at line 1 column 2"},
      {R"({1:null})", "key must be a string at line 1 column 2"},
      {R"({"custom":null,"type":null})", "expected value at line 1 column 14"},
      {R"({"custom":null)", "EOF while parsing an object at line 1 column 14"},
      {R"({"custom" null})", "expected `:` at line 1 column 11"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of<demo::Class>(c.text), c.error) << c.text;
  EXPECT_EQ(parse_json_as<demo::Class>(R"({"custom":null})").value(), demo::Class::Custom);
  EXPECT_EQ(error_of<demo::Side>(R"("desktop")"),
            "unknown variant `desktop`, expected `inbox` or `fence` at line 1 column 9");
  EXPECT_EQ(error_of<demo::Only>(R"("two")"), "unknown variant `two`, expected `one` at line 1 column 5");
  EXPECT_EQ(error_of<std::vector<std::vector<std::vector<demo::Only>>>>("[[[{\"one\":null}]]]"), "<ok>");
  // The object form takes one unit of the nesting budget.
  for (int open : {126, 127}) {
    std::string text = std::string(static_cast<std::size_t>(open), '[') + R"({"one":null})";
    rared::json::Reader r(text);
    for (int i = 0; i < open; ++i) {
      r.peek();
      ASSERT_TRUE(r.begin_array());
    }
    demo::Only only{};
    EXPECT_EQ(rared::json::read(r, only), open == 126) << open;
    if (open == 127) {
      EXPECT_EQ(r.message(), "recursion limit exceeded");
    }
  }
}

TEST(UuidRead, FormsAndReasons) {
  // Braces and upper-case hex digits are accepted. A bad character is named with its place in the
  // string, and the JSON location follows.
  EXPECT_EQ(error_of<rared::json::Uuid>("\"{67E55044-10B1-426F-9247-BB680E5FE0C8}\""), "<ok>");
  EXPECT_EQ(error_of<rared::json::Uuid>("\"Work\""),
            "UUID parsing failed: invalid character: found `W` at 1 at line 1 column 6");
  EXPECT_EQ(error_of<rared::json::Uuid>("5"),
            "invalid type: integer `5`, expected a formatted UUID string at line 1 column 1");
  EXPECT_EQ(value_error_of<rared::json::Uuid>("\"abc\""), "UUID parsing failed: invalid length: found 3");
}

TEST(FoundValue, DescribesTheOffendingValue) {
  const Case cases[] = {
      {"null", "invalid type: null, expected u8"},
      {"true", "invalid type: boolean `true`, expected u8"},
      {"false", "invalid type: boolean `false`, expected u8"},
      {"-5", "invalid value: integer `-5`, expected u8"},
      {"30.0", "invalid type: floating point `30.0`, expected u8"},
      {"1e16", "invalid type: floating point `1e+16`, expected u8"},
      {"-0", "invalid type: floating point `-0.0`, expected u8"},
      {R"("a\"b\\c\td\ne\rf\u0000g\u001bh\u00e9\u200b")",
       "invalid type: string \"a\\\"b\\\\c\\td\\ne\\rf\\0g\\u{1b}h\xc3\xa9\\u{200b}\", expected u8"},
      // A combining mark is printable, like every character that is drawn.
      {R"("e\u0301")", "invalid type: string \"e\xcc\x81\", expected u8"},
      {"[1]", "invalid type: sequence, expected u8"},
      {"{}", "invalid type: map, expected u8"},
  };
  for (const auto& c : cases) EXPECT_EQ(value_error_of<std::uint8_t>(c.text), c.error) << c.text;
}

TEST(RecordFromValue, MessagesWithoutLocation) {
  // Members match by key in any order, and unknown ones are ignored. An extra array element is
  // called "fewer elements" here, where reading text calls it trailing characters. The i32 bounds
  // are exact on both sides.
  const Case cases[] = {
      {"[10,20,300,200]", "<ok>"},
      {R"({"x":10,"y":20,"w":300,"h":200})", "<ok>"},
      {R"({"h":200,"w":300,"y":20,"x":10,"monitor":"A"})", "<ok>"},
      {"[10,20,300]", "invalid length 3, expected struct Rect with 4 elements"},
      {"[1,2,3,4,5]", "invalid length 5, expected fewer elements in array"},
      {R"({"x":1,"y":2})", "missing field `w`"},
      {"[2147483647,0,0,0]", "<ok>"},
      {"[2147483648,0,0,0]", "invalid value: integer `2147483648`, expected i32"},
      {"[-2147483649,0,0,0]", "invalid value: integer `-2147483649`, expected i32"},
      {"[10.0,0,0,0]", "invalid type: floating point `10.0`, expected i32"},
      {"\"r\"", "invalid type: string \"r\", expected struct Rect"},
      {"null", "invalid type: null, expected struct Rect"},
  };
  for (const auto& c : cases) EXPECT_EQ(value_error_of<demo::Rect>(c.text), c.error) << c.text;
  EXPECT_EQ(from_json_value<demo::Rect>(parse_json("[10,20,300,200]").value()).value(), (demo::Rect{10, 20, 300, 200}));

  // The Value path gives the same first-missing-element count for Doc as the text path.
  EXPECT_EQ(value_error_of<demo::Doc>("[]"), "invalid length 1, expected struct Doc with 5 elements");
  EXPECT_EQ(value_error_of<demo::Doc>(R"({"version":1,"pair":[1,2,3]})"),
            "invalid length 3, expected fewer elements in array");
}

TEST(EnumFromValue, HeldValueForms) {
  // From a Value, the object form accepts any held value for a unit variant, so {"name":{}}
  // passes, while reading the text of {"custom":{}} is refused. Only a non-unit scalar such as 1
  // fails. An object needs exactly one key.
  const Case cases[] = {
      {R"("name")", "<ok>"},
      {R"({"name":null})", "<ok>"},
      {R"({"name":{}})", "<ok>"},
      {R"({"name":1})", "invalid type: integer `1`, expected unit"},
      {R"({})", "invalid value: map, expected map with a single key"},
      {R"({"name":null,"type":null})", "invalid value: map, expected map with a single key"},
      {R"("Name")", "unknown variant `Name`, expected one of `target`, `type`, `name`, `time`, `custom`"},
      {"0", "invalid type: integer `0`, expected string or map"},
      {"[]", "invalid type: sequence, expected string or map"},
  };
  for (const auto& c : cases) EXPECT_EQ(value_error_of<demo::Class>(c.text), c.error) << c.text;
}

TEST(RecordWrite, DeclarationOrderAndOptionalMembers) {
  demo::Rule rule;
  rule.id = rared::json::parse_uuid("67E5504410B1426F9247BB680E5FE0C8").value();
  rule.name = "a\"b\n\xe4\xb8\xad";
  rule.enabled = true;
  rule.priority_class = demo::Class::Custom;
  rule.x = -1920;
  rule.scale = 0.1f;
  // Members are written in declaration order, floats in shortest form, and an empty tmpl is left
  // out entirely.
  EXPECT_EQ(rared::json::to_json_text(rule), R"({"id":"67e55044-10b1-426f-9247-bb680e5fe0c8","name":"a\"b\n)"
                                             "\xe4\xb8\xad"
                                             R"(","enabled":true,"priorityClass":"custom","x":-1920,"scale":0.1})");
  rule.tmpl = "";
  // The last 15 bytes are compared, which is exactly the length of the template member and the
  // closing brace.
  EXPECT_EQ(rared::json::to_json_text(rule).substr(rared::json::to_json_text(rule).size() - 15), R"(,"template":""})");
  // What is written reads back the same.
  auto back = parse_json_as<demo::Rule>(rared::json::to_json_text(rule)).value();
  EXPECT_EQ(back.name, rule.name);
  EXPECT_EQ(back.scale, rule.scale);

  demo::Doc doc;
  doc.version = 1;
  doc.items["k"].list = {1, 2};
  // The empty schema is omitted, pair is written as floats with ".0", and the empty limit is
  // written as null through write_none_as_null.
  EXPECT_EQ(
      rared::json::to_json_text(doc),
      R"({"version":1,"items":{"k":{"defaultTarget":"inbox","keepUpdated":false,"list":[1,2]}},"pair":[0.0,0.0],"limit":null})");
  // Going through a Value sorts the keys, so Rect comes out as h, w, x, y, unlike the declaration
  // order used by to_json_text.
  EXPECT_EQ(rared::json::value_to_json_text(rared::json::to_json_value(demo::Rect{1, 2, 3, 4}), false, false),
            R"({"h":4,"w":3,"x":1,"y":2})");
}

TEST(RecordDeclaration, FieldsAreVisibleToSchemaBuilders) {
  std::vector<std::string> seen;
  // for_each_field visits fields in declaration order, giving each its key, its member type,
  // required() and its doc text. Defaulted fields report not-required.
  rared::json::for_each_field<demo::Rule>([&](const auto& f) {
    using M = typename std::remove_cvref_t<decltype(f)>::type;
    std::string line = std::string(f.key) + (f.required() ? " required" : " not-required");
    if constexpr (std::is_same_v<M, rared::json::Uuid>) line += " uuid";
    if constexpr (rared::json::is_optional_v<M>) line += " optional";
    if (!f.doc.empty()) line += " [" + std::string(f.doc) + "]";
    seen.push_back(line);
  });
  std::vector<std::string> expected = {"id required uuid [The rule's id.]",
                                       "name required",
                                       "enabled required",
                                       "priorityClass required",
                                       "x required",
                                       "scale required",
                                       "template not-required optional [Optional template.]"};
  EXPECT_EQ(seen, expected);
  static_assert(rared::json::field_count<demo::Rule>() == 7);
  static_assert(rared::json::Record<demo::Rule>::doc == "One rule.");
}

TEST(HandWrittenCodec, TaggedUnionThroughTheReaderPrimitives) {
  // Drives the hand-written Target codec through the same located errors as the declared types.
  // The UUID parser error keeps its own reason and adds the JSON location.
  const Case cases[] = {
      {R"("inbox")", "<ok>"},
      {R"({"inbox":null})", "<ok>"},
      {R"({"fence":"67e5504410b1426f9247bb680e5fe0c8"})", "<ok>"},
      {R"("fence")", "invalid type: unit variant, expected newtype variant at line 1 column 7"},
      {R"("desktop")", "unknown variant `desktop`, expected `inbox` or `fence` at line 1 column 9"},
      {R"({"fence":"Work"})", "UUID parsing failed: invalid character: found `W` at 1 at line 1 column 15"},
      {R"({"inbox":5})", "invalid type: integer `5`, expected unit at line 1 column 10"},
      {R"({"inbox":null,"fence":null})", "expected value at line 1 column 13"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of<demo::Target>(c.text), c.error) << c.text;
  auto t = parse_json_as<demo::Target>(R"({"fence":"{67E55044-10B1-426F-9247-BB680E5FE0C8}"})").value();
  EXPECT_EQ(rared::json::to_json_text(t), R"({"fence":"67e55044-10b1-426f-9247-bb680e5fe0c8"})");
  // Reading {"inbox":null} and writing it back yields the bare string form.
  EXPECT_EQ(rared::json::to_json_text(parse_json_as<demo::Target>(R"({"inbox":null})").value()), R"("inbox")");
}

TEST(FloatMembers, NarrowedAndWrittenShortest) {
  // A float is written with the shortest digits that read back to the same float, with ".0" added
  // to whole numbers. Reading narrows from double: values beyond the float range become infinity
  // with their sign, and integers are accepted.
  EXPECT_EQ(rared::json::to_json_text(0.1f), "0.1");
  EXPECT_EQ(rared::json::to_json_text(16777216.0f), "16777216.0");
  EXPECT_EQ(rared::json::to_json_text(3.4028235e38f), "3.4028235e+38");
  EXPECT_EQ(parse_json_as<float>("1e39").value(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(parse_json_as<float>("-1e39").value(), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(parse_json_as<float>("3.4028235e38").value(), std::numeric_limits<float>::max());
  EXPECT_EQ(parse_json_as<float>("7").value(), 7.0f);
  EXPECT_EQ(parse_json_as<double>("-7").value(), -7.0);
  EXPECT_EQ(error_of<double>("true"), "invalid type: boolean `true`, expected f64 at line 1 column 4");
  EXPECT_EQ(error_of<float>("\"1\""), "invalid type: string \"1\", expected f32 at line 1 column 3");
}

}  // namespace
