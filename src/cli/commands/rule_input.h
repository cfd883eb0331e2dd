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

// The --ext values trimmed, fully lower-cased and given a leading "."; values
// that come out empty are passed over.
class NormalizedExtensions {
 public:
  explicit NormalizedExtensions(const std::vector<std::string>& values) : values_(values) {}
  std::optional<std::string> next();

 private:
  const std::vector<std::string>& values_;
  std::size_t index_ = 0;
};

inline std::optional<std::string> next_normalized_extension(NormalizedExtensions& it) { return it.next(); }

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

// A description of the first invalid UTF-8 sequence, or nullopt for valid text.
std::optional<std::string> describe_invalid_utf8(std::string_view bytes);

}  // namespace rared::cli
