// Placeholder documents for the configuration records until the configuration
// model provides its schemas: the frame only, so the names stay printable.

#include "json/schema.h"

namespace rared::core {

namespace {
json::Value frame(std::string_view name) {
  return json::root_schema_document(name, [](json::SchemaBuilder&) { return json::record_schema(); });
}
}  // namespace

json::Value root_schema_settings() { return frame("Settings"); }
json::Value root_schema_fence() { return frame("Fence"); }
json::Value root_schema_config() { return frame("Config"); }

}  // namespace rared::core
