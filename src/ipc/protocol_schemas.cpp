// Schemas of the wire envelopes: the Request with every method, and the
// Response. Rect and the error record come from their declarations.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "core/rules_schema.h"
#include "ipc/error.h"
#include "ipc/method.h"
#include "ipc/schema_record.h"
#include "ipc/schemas.h"

namespace rared::ipc {

using json::Value;

namespace {

constexpr std::string_view kWarningText =
    "The command was applied but something secondary failed (e.g. the config file could not\n"
    "be written); the CLI prints it alongside the result.";

template <class M>
Value method_variant_schema(SchemaBuilder& b) {
  Value variant = json::tagged_variant_schema("method", M::method_name);
  if constexpr (MethodWithParams<M>) json::insert_property(variant, "params", false, json::record_json_schema<M>(b));
  json::insert_description(variant, M::description);
  return variant;
}

template <std::size_t... I>
Value method_variants(SchemaBuilder& b, std::index_sequence<I...>) {
  Value one_of = Value::array();
  (one_of.push(method_variant_schema<std::variant_alternative_t<I, Method>>(b)), ...);
  return one_of;
}

}  // namespace

Value request_method_enum_json_schema(SchemaBuilder& b) {
  Value part = Value::object();
  part.set("oneOf", method_variants(b, std::make_index_sequence<kMethodCount>()));
  part.set("description", kRequestCatalogDescription);
  return part;
}

Value root_schema_request() {
  return json::root_schema_document("Request", [](SchemaBuilder& b) {
    Value root = RecordSchema()
                     .req("protocol", json::u32_schema())
                     .opt("timeoutMs", json::u32_schema(), kTimeoutMsDescription, Value(15000))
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
        .opt("error", json::schema_of<std::optional<IpcError>>(b))
        .opt("warning", json::nullable(json::string_schema()), kWarningText)
        .done();
  });
}

}  // namespace rared::ipc
