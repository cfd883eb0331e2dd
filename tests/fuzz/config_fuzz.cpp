// The configuration loader of `config check` and the lint after it. A text
// that reads must write and read back to the same configuration (compared by
// its written form: the records have no equality of their own).

#include <string>

#include "core/config_json.h"
#include "core/config_lint.h"
#include "core/config_load.h"
#include "core/config_report.h"
#include "fuzz_check.h"
#include "platform/text.h"

using namespace rared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  // The file's bytes must be UTF-8 before the loader sees them.
  if (!platform::is_valid_utf8(text)) return 0;

  auto loaded = core::load_config_text(text);
  auto read = core::read_config_json(text);
  if (!read) {
    fuzz::check_located(read.error(), text);
    fuzz::check(!loaded && loaded.error() == read.error(), "loader reports the reader's fault", read.error());
    return 0;
  }

  const std::string written = json::to_json_text(*read);
  auto again = core::read_config_json(written);
  // A number beyond the range of a 32-bit float reads as infinity, as the
  // application reads it; JSON has no infinity, so it is written as null and
  // that text is no configuration. Everything else must read back equal.
  const bool beyond_f32 = !again && again.error().starts_with("invalid type: null, expected f32");
  if (!beyond_f32) {
    fuzz::check(again.ok(), "written configuration reads back",
                again.ok() ? written : again.error() + "\n  " + written);
    const std::string rewritten = json::to_json_text(*again);
    fuzz::check(rewritten == written, "written configuration reads back equal", written + "\n  " + rewritten);
  }

  auto hard = core::hard_check_failure(*read);
  if (hard) {
    fuzz::check(!loaded && loaded.error() == *hard, "loader reports the hard check", *hard);
    return 0;
  }
  fuzz::check(loaded.ok(), "loader accepts what passes the checks", loaded.ok() ? "" : loaded.error());
  auto findings = core::lint_config(*loaded);
  auto report = core::build_config_check_report("config.json", *loaded, findings);
  std::size_t errors = 0;
  for (const auto& f : findings) {
    fuzz::check(!f.message.empty() && f.message.find('\n') == std::string::npos, "a finding is one line", f.message);
    if (f.level == core::FindingLevel::Error) ++errors;
  }
  fuzz::check(report.errors == errors, "report counts the error findings");
  return 0;
}
