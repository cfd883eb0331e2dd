// `rule add` (conditions built from the options) and `rule import` (a whole
// rule set from a file or standard input). The tool never evaluates rules.

#include <utility>

#include "cli/commands/commands.h"
#include "cli/commands/input_bounds.h"
#include "cli/commands/rule_input.h"
#include "core/rules_reader.h"
#include "core/unicode_case.h"
#include "ipc/client.h"
#include "platform/files.h"
#include "platform/text.h"

namespace rared::cli {

namespace m = ipc::methods;

// Each call moves it.next past every value it reads, so callers loop until nullopt. " PDF " gives
// ".pdf", ".Md" gives ".md", and a blank entry is skipped without ending the walk.
std::optional<std::string> next_normalized_extension(NormalizedExtensions& it) {
  while (it.next < it.values.size()) {
    std::string ext = core::to_lower_unicode(platform::trim_white_space(it.values[it.next++]));
    if (ext.empty()) continue;
    if (!ext.starts_with('.')) ext.insert(ext.begin(), '.');
    return ext;
  }
  return std::nullopt;
}

ipc::IpcResult<core::TypeCategory> parse_type_category(std::string_view word) {
  const std::string key = core::to_lower_ascii(platform::trim_white_space(word));
  // The match is by position: index i of kTypeCategoryNames becomes TypeCategory i, so the name
  // table and the enum must list categories in the same order.
  for (std::size_t i = 0; i < core::kTypeCategoryNames.size(); ++i) {
    if (key == core::kTypeCategoryNames[i]) return static_cast<core::TypeCategory>(i);
  }
  // The message repeats the word as typed, untrimmed, while the lookup above used the trimmed,
  // lowered key.
  ipc::IpcError error = ipc::make_error(ipc::ErrorCode::invalid_value, "unknown --type " + std::string(word));
  json::Value allowed = json::Value::array();
  for (std::string_view name : core::kTypeCategoryNames) allowed.push(json::Value(name));
  json::Value details = json::Value::object();
  details.set("allowed", std::move(allowed));
  error.details = std::move(details);
  return rared::fail(std::move(error));
}

ipc::IpcResult<std::vector<core::Cond>> build_rule_conditions(const RuleAddArgs& args) {
  using core::Cond;
  std::vector<Cond> conds;

  std::vector<std::string> extensions;
  NormalizedExtensions ext_it{args.ext};
  while (auto ext = next_normalized_extension(ext_it)) extensions.push_back(std::move(*ext));
  // The Ext condition is added only when at least one value survives normalization, so `--ext " "`
  // on its own adds nothing and can end in the usage error below.
  if (!extensions.empty()) conds.push_back(Cond{Cond::Ext{std::move(extensions)}});

  if (!args.types.empty()) {
    std::vector<core::TypeCategory> types;
    for (const std::string& word : args.types) {
      auto type = parse_type_category(word);
      // The first unknown --type word fails the whole call; no partial Type condition is kept.
      RARED_TRY(type);
      types.push_back(*type);
    }
    conds.push_back(Cond{Cond::Type{std::move(types)}});
  }

  const std::pair<const std::optional<std::string>*, core::StrOp> names[] = {
      {&args.name_contains, core::StrOp::Contains},
      {&args.name_not_contains, core::StrOp::NotContains},
      {&args.starts_with, core::StrOp::StartsWith},
      {&args.ends_with, core::StrOp::EndsWith},
      {&args.name_is, core::StrOp::Is},
  };
  // Each set option adds one Name condition in table order; only presence is tested, so a set but
  // empty string still adds a condition.
  for (const auto& [text, op] : names) {
    if (*text) conds.push_back(Cond{Cond::Name{op, **text}});
  }
  if (args.glob) conds.push_back(Cond{Cond::Glob{*args.glob}});
  if (args.folders_only) conds.push_back(Cond{Cond::FoldersOnly{}});
  if (args.files_only) conds.push_back(Cond{Cond::FilesOnly{}});

  if (args.json) {
    auto extra = core::parse_cond_list_json(*args.json);
    // A parse failure is reported as invalid_value with the parser's text appended and a pointer
    // to the Cond schema. Parsed conditions always come after the option-built ones.
    if (!extra) {
      return rared::fail(ipc::make_error(ipc::ErrorCode::invalid_value,
                                         "--json is not an array of Cond objects: " + extra.error(),
                                         "See `rared-avi describe --schema Cond`"));
    }
    for (Cond& cond : *extra) conds.push_back(std::move(cond));
  }

  if (conds.empty()) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::usage, "rule add needs at least one condition"));
  }
  return conds;
}

namespace {

// A description of the first invalid UTF-8 sequence, or nullopt for valid text.
std::optional<std::string> describe_invalid_utf8(std::string_view text) {
  const auto error = platform::find_utf8_error(text);
  if (!error) return std::nullopt;
  // Indexes are byte offsets into the text after any UTF-8 byte-order mark was dropped. A sequence
  // cut off by the end of the text is reported as incomplete rather than invalid.
  if (error->truncated) return "incomplete utf-8 byte sequence from index " + std::to_string(error->at);
  return "invalid utf-8 sequence of " + std::to_string(error->length) + " bytes from index " +
         std::to_string(error->at);
}

constexpr std::string_view kSaveAsUtf8Hint = "Save the file as UTF-8 (PowerShell: `| Set-Content -Encoding utf8`)";

bool looks_like_utf16(std::string_view bytes) {
  const std::size_t n = bytes.size();
  if (n < 2) return false;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  const bool mark = (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
  if (mark) return true;
  // Without a byte-order mark, at least one NUL in every four bytes counts as UTF-16. For example,
  // 8 bytes with 2 NULs gives 2 × 4 ≥ 8, which is true. Texts shorter than 4 bytes never pass this
  // test.
  if (n < 4) return false;
  std::size_t zeros = 0;
  for (char c : bytes) zeros += c == '\0' ? 1 : 0;
  return zeros * 4 >= n;
}

}  // namespace

ipc::IpcResult<std::string> decode_import_text(std::string bytes, std::string_view display_name) {
  // The UTF-16 test runs first because its byte-order marks are not valid UTF-8; checked later,
  // they would get the generic invalid-UTF-8 message instead.
  if (looks_like_utf16(bytes)) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::invalid_value,
                                       std::string(display_name) + " is UTF-16 encoded; the CLI reads UTF-8",
                                       std::string(kSaveAsUtf8Hint)));
  }
  // Only the UTF-8 byte-order mark is removed, and only at the very start, so the rule set parser
  // never sees it.
  if (bytes.size() >= 3 && bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (auto problem = describe_invalid_utf8(bytes)) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::invalid_value,
                                       std::string(display_name) + " is not valid UTF-8: " + *problem,
                                       std::string(kSaveAsUtf8Hint)));
  }
  return bytes;
}

ipc::IpcError rule_import_shape_error(std::string_view display_name, std::string_view message) {
  return ipc::make_error(ipc::ErrorCode::validation_failed,
                         std::string(display_name) + " is not a RuleSet: " + std::string(message),
                         "Expected the shape of `rared-avi rule list` / `describe --schema RuleSet`");
}

// args is a non-const reference because name and to are moved into the request. The conditions are
// built first, while args is still whole.
CommandResult run_rule_add(const RunContext& ctx, RuleAddArgs& args) {
  auto conds = build_rule_conditions(args);
  RARED_TRY(conds);
  return run_single_request(ctx, m::RulesAdd{.name = std::move(args.name),
                                             .target = std::move(args.to),
                                             .all_of = std::move(conds).value(),
                                             .index = args.index});
}

namespace {

ipc::IpcResult<core::RuleSet> read_rule_set(const std::string& file) {
  std::string bytes;
  // "-" selects standard input. A failed stdin read is an internal error, while a failed file read
  // is invalid_value.
  if (file == "-") {
    auto read = platform::read_stdin();
    if (!read) {
      return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read stdin: " + read.error().to_string()));
    }
    bytes = std::move(read).value();
  } else {
    auto read = platform::read_file(platform::path_from_utf8(file));
    if (!read) {
      return rared::fail(
          ipc::make_error(ipc::ErrorCode::invalid_value, "cannot read " + file + ": " + read.error().to_string()));
    }
    bytes = std::move(read).value();
  }
  // The name used in decoding and shape errors is the FILE text as typed, so for standard input it
  // is "-".
  auto text = decode_import_text(std::move(bytes), file);
  RARED_TRY(text);
  auto rules = core::parse_rule_set_json(*text);
  if (!rules) return rared::fail(rule_import_shape_error(file, rules.error()));
  return std::move(rules).value();
}

}  // namespace

CommandResult run_rule_import(const RunContext& ctx, const std::string& file) {
  // The label handed to reading_input is "stdin" for "-" and the path otherwise. A successfully
  // read rule set is sent as one rules.set request.
  auto rules = reading_input(file == "-" ? "stdin" : file, [&] { return read_rule_set(file); });
  RARED_TRY(rules);
  return run_single_request(ctx, m::RulesSet{.rules = std::move(rules).value()});
}

}  // namespace rared::cli
