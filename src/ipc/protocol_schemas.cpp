// Schemas of the wire records: Rect, the error record and its codes, the
// Request envelope with every method, and the Response.

#include <array>
#include <string>
#include <string_view>

#include "core/rules_schema.h"
#include "ipc/error.h"
#include "ipc/method.h"
#include "ipc/schema_record.h"
#include "ipc/schemas.h"

namespace rared::ipc {

using json::Value;

namespace {

constexpr std::string_view kRectText =
    "A rectangle in physical pixels, virtual-screen coordinates (the primary monitor's top-left\n"
    "is 0,0; monitors to the left have negative `x`).";

// Codes in declaration order with the schema's own text for each (empty:
// none). The describe catalog words its meanings differently on purpose.
struct CodeText {
  ErrorCode code;
  std::string_view text;  // empty: none
};

constexpr std::array<CodeText, 17> kErrorCodeTexts{{
    {ErrorCode::not_running, "No Rariverid instance is listening (CLI-side)."},
    {ErrorCode::timeout, "No reply within `--timeout` (CLI-side); the app is probably inside a menu or dialog."},
    {ErrorCode::busy, "Too many concurrent CLI connections."},
    {ErrorCode::usage, "Malformed request, unknown method, missing or mistyped parameter."},
    {ErrorCode::version_mismatch, "CLI and app speak different protocol versions."},
    {ErrorCode::fence_not_found, {}},
    {ErrorCode::ambiguous_fence, "Several fences match the selector; `details.candidates` lists them."},
    {ErrorCode::item_not_found, {}},
    {ErrorCode::ambiguous_item, {}},
    {ErrorCode::rule_not_found, {}},
    {ErrorCode::snapshot_not_found, {}},
    {ErrorCode::invalid_value, "A parameter is out of range or not one of the allowed values (`details.allowed`)."},
    {ErrorCode::invalid_path, "`settings.*` path does not exist in `Settings`."},
    {ErrorCode::validation_failed, "The patched object did not deserialize / validate (`details.expected`)."},
    {ErrorCode::limit_reached, "e.g. 64 fences or 20 snapshots already exist."},
    {ErrorCode::unsupported, "The operation does not apply to this target (inbox fence, hosted tab…)."},
    {ErrorCode::internal, {}},
}};

constexpr std::string_view kErrorCodeText =
    "Stable, machine-readable failure classes. The CLI maps them to exit codes (see\n"
    "[`ErrorCode::exit_code`]).";

constexpr std::string_view kWarningText =
    "The command was applied but something secondary failed (e.g. the config file could not\n"
    "be written); the CLI prints it alongside the result.";

Value param_schema(SchemaBuilder& b, ParamType type) {
  switch (type) {
    case ParamType::text: return json::string_schema();
    case ParamType::opt_text: return json::nullable(json::string_schema());
    case ParamType::boolean: return json::bool_schema();
    case ParamType::count: return json::uint_schema();
    case ParamType::opt_count: return json::nullable(json::uint_schema());
    case ParamType::rect: return rect_subschema(b);
    case ParamType::opt_rect: return option_rect_subschema(b);
    case ParamType::text_list: return json::array_schema(json::string_schema());
    case ParamType::opt_text_list: return json::nullable(json::array_schema(json::string_schema()));
    case ParamType::json_value: return json::any_schema();
    case ParamType::rule_set: return core::rule_set_subschema(b);
    case ParamType::cond_list: return core::vec_of_cond_json_schema(b);
  }
  return json::any_schema();
}

Value method_variant_schema(SchemaBuilder& b, const MethodSpec& m) {
  Value variant = json::tagged_variant_schema("method", m.name);
  if (m.has_params) {
    Value params = json::record_schema();
    for (const ParamSpec& p : m.params) {
      Value s = param_schema(b, p.type);
      json::insert_description(s, p.description);
      if (p.default_bool) json::insert_default(s, *p.default_bool);
      json::insert_property(params, p.name, !p.required, std::move(s));
    }
    json::insert_property(variant, "params", false, std::move(params));
  }
  json::insert_description(variant, m.description);
  return variant;
}

}  // namespace

std::string_view rect_schema_name() { return "Rect"; }
std::string_view ipc_error_schema_name() { return "IpcError"; }
std::string_view error_code_schema_name() { return "ErrorCode"; }

Value rect_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("x", json::i32_schema())
      .req("y", json::i32_schema())
      .req("w", json::i32_schema())
      .req("h", json::i32_schema())
      .done(kRectText);
}

Value rect_subschema(SchemaBuilder& b) { return b.subschema(rect_schema_name(), rect_json_schema); }
Value option_rect_subschema(SchemaBuilder& b) { return json::nullable(rect_subschema(b)); }
Value option_rect_json_schema(SchemaBuilder& b) { return option_rect_subschema(b); }

Value error_code_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  for (const CodeText& c : kErrorCodeTexts) e.unit(error_code_name(c.code), c.text);
  return e.finish(kErrorCodeText);
}

Value ipc_error_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("code", b.subschema(error_code_schema_name(), error_code_json_schema))
      .req("message", json::string_schema())
      .opt("hint", json::nullable(json::string_schema()),
           "What to do next, phrased for the caller (often a command to run).")
      .opt("details", json::any_schema(), "Machine-readable extras: `candidates`, `allowed`, `expected`, …")
      .done();
}

Value option_ipc_error_json_schema(SchemaBuilder& b) {
  return json::nullable(b.subschema(ipc_error_schema_name(), ipc_error_json_schema));
}

Value request_method_enum_json_schema(SchemaBuilder& b) {
  Value one_of = Value::array();
  for (const MethodSpec& m : method_catalog()) one_of.push(method_variant_schema(b, m));
  Value part = Value::object();
  part.set("oneOf", std::move(one_of));
  part.set("description", request_catalog_description);
  return part;
}

Value root_schema_request() {
  return json::root_schema_document("Request", [](SchemaBuilder& b) {
    Value root = RecordSchema()
                     .req("protocol", json::u32_schema())
                     .opt("timeoutMs", json::u32_schema(), timeout_ms_description, Value(15000))
                     .done();
    json::embed(root, request_method_enum_json_schema(b));
    return root;
  });
}

Value root_schema_response() {
  return json::root_schema_document("Response", [](SchemaBuilder& b) {
    return RecordSchema()
        .req("ok", json::bool_schema())
        .opt("result", json::any_schema())
        .opt("error", option_ipc_error_json_schema(b))
        .opt("warning", json::nullable(json::string_schema()), kWarningText)
        .done();
  });
}

}  // namespace rared::ipc
