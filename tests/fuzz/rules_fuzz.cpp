// The rule-set reader of `rule import` and the condition reader of
// `rule add --json`, fed the same bytes. Whatever reads must write and read
// back equal; whatever fails must say where.

#include <string>
#include <vector>

#include "cli/args/command.h"
#include "cli/commands/rule_input.h"
#include "core/rules_reader.h"
#include "fuzz_check.h"

using namespace rared;

namespace {

void rule_import(std::string_view bytes) {
  auto text = cli::decode_import_text(std::string(bytes), "rules.json");
  if (!text) return;  // encoding refusals name the file, not a place in it
  auto rules = core::parse_rule_set_json(*text);
  if (!rules) {
    fuzz::check_located(rules.error(), *text);
    return;
  }
  std::string written;
  json::write_json(written, *rules);
  auto again = core::parse_rule_set_json(written);
  fuzz::check(again.ok(), "written rule set reads back", again.ok() ? written : again.error() + "\n  " + written);
  fuzz::check(*again == *rules, "written rule set reads back equal", written);
}

void rule_add_json(std::string_view text) {
  cli::RuleAddArgs args;
  args.json = std::string(text);
  auto conds = cli::build_rule_conditions(args);
  if (!conds) {
    constexpr std::string_view prefix = "--json is not an array of Cond objects: ";
    const std::string& message = conds.error().message;
    if (message.starts_with(prefix)) fuzz::check_located(std::string_view(message).substr(prefix.size()), text);
    return;
  }
  std::string written = "[";
  for (std::size_t i = 0; i < conds->size(); ++i) {
    if (i) written += ',';
    json::write_json(written, (*conds)[i]);
  }
  written += ']';
  auto again = core::parse_cond_list_json(written);
  fuzz::check(again.ok(), "written conditions read back", again.ok() ? written : again.error() + "\n  " + written);
  fuzz::check(*again == *conds, "written conditions read back equal", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::as_text(data, size);
  rule_import(bytes);
  rule_add_json(bytes);
  return 0;
}
