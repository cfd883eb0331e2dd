#pragma once
// What `rule add` and `rule import` do before their single request: building
// the condition list from the options, and reading the bytes of an imported
// rule set as UTF-8 text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/command.h"
#include "core/rules.h"
#include "ipc/error.h"

namespace rared::cli {

// A walk over the --ext values.
struct NormalizedExtensions {
  const std::vector<std::string>& values;
  std::size_t next = 0;
};

// The next --ext value trimmed, fully lower-cased and given a leading ".";
// values that come out empty are passed over.
std::optional<std::string> next_normalized_extension(NormalizedExtensions& it);

// One --type word (trimmed, ASCII letters lowered) as a category, or
// invalid_value "unknown --type {}" with the allowed names in `details`.
ipc::IpcResult<core::TypeCategory> parse_type_category(std::string_view word);

// The conditions of `rule add` in their fixed order: ext, type, the name
// options, glob, foldersOnly, filesOnly, then the --json ones. An empty list
// is the usage error "rule add needs at least one condition".
ipc::IpcResult<std::vector<core::Cond>> build_rule_conditions(const RuleAddArgs& args);

// The bytes of an import as text: UTF-16 refused, a UTF-8 byte-order mark
// dropped, invalid UTF-8 refused. `display_name` is the FILE text as typed.
ipc::IpcResult<std::string> decode_import_text(std::string bytes, std::string_view display_name);

// validation_failed "{name} is not a RuleSet: {message}" with its hint.
ipc::IpcError rule_import_shape_error(std::string_view display_name, std::string_view message);

}  // namespace rared::cli
