#pragma once
// The offline self-description of the tool: the `describe` catalog (commands,
// exit codes, error codes, schema names, usage notes) and the JSON Schema
// documents that `describe --schema NAME` prints.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/error.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::cli {

// One row of the catalog's `commands`: a leaf command, the request method it
// sends (empty for the offline commands, printed as null), a one-line summary
// and a whole example command line, as the command tree declares them.
struct CommandCatalogEntry {
  std::string command;
  std::string method;
  std::string summary;
  std::string example;
};

// The leaf commands of the command tree, in tree order.
const std::vector<CommandCatalogEntry>& command_catalog();

// The 19 names `describe --schema` accepts, in catalog order.
std::span<const std::string_view> schema_names();

// The catalog object: `cli`, `protocol`, `exitCodes`, `errorCodes`,
// `commands`, `schemas`, `notes`.
json::Value describe_catalog();

// The schema document for NAME (white space around it ignored, ASCII letters
// matched without regard to case), built afresh; an unknown name is a `usage`
// error whose details list the allowed names.
Result<json::Value, ipc::IpcError> describe_schema(std::string_view name);

}  // namespace rared::cli
