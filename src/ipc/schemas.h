#pragma once
// JSON Schemas (draft 2020-12) of the protocol records: the request envelope
// with every method, the reply, the error record, Rect, and the records of the
// application's results. The tool never validates against them; `describe
// --schema` prints them as the documented contract of the pipe.

#include "json/schema.h"
#include "json/value.h"

namespace rared::ipc {

using json::SchemaBuilder;

// The method part of the Request document: `oneOf` of the 42 variants in
// catalog order and the catalog's text; registers what the variants reference.
json::Value request_method_enum_json_schema(SchemaBuilder& b);

// Whole documents, each built afresh; none fails.
json::Value root_schema_request();
json::Value root_schema_response();
json::Value root_schema_fence_dto();
json::Value root_schema_item_dto();
json::Value root_schema_monitor_dto();
json::Value root_schema_status_dto();
json::Value root_schema_snapshot_dto();
json::Value root_schema_rule_list_dto();
json::Value root_schema_backup_dto();
json::Value root_schema_planned_move_dto();
json::Value root_schema_item_move_plan_dto();
json::Value root_schema_adjusted_dto();
json::Value root_schema_event_dto();

}  // namespace rared::ipc
