// The JSON reader as every reply, rule file and configuration meets it:
// parse_json, then the printed forms read back to the same value, and the
// skipper agrees with the reader on what is well formed.

#include <string>

#include "fuzz_check.h"
#include "json/messages.h"
#include "json/reader.h"
#include "json/writer.h"

using namespace rared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  auto parsed = json::parse_json(text);

  json::Reader skipper(text);
  const bool skipped = skipper.skip_value() && skipper.finish();

  if (!parsed) {
    fuzz::check_located(parsed.error(), text);
    // The skipper has no nesting budget and takes what is well formed
    // whatever it means (a lone surrogate escape, a number past the range of
    // a double); any other fault it must find too, at the same place.
    for (std::string_view reader_only :
         {json::syntax::kRecursionLimit, json::syntax::kLoneLeadingSurrogate, json::syntax::kInvalidCodePoint,
          json::syntax::kUnexpectedEndOfHexEscape, json::syntax::kNumberOutOfRange}) {
      if (parsed.error().starts_with(reader_only)) return 0;
    }
    fuzz::check(!skipped, "skipper accepts what the reader refuses", parsed.error());
    json::Reader reader(text);
    json::Value ignored;
    (void)(reader.read_value(ignored) && reader.finish());
    auto place = [](const std::string& located) { return located.substr(located.rfind(" at line ")); };
    fuzz::check(place(skipper.error_text()) == place(reader.error_text()), "skipper and reader stop at the same place",
                skipper.error_text() + " / " + parsed.error());
    return 0;
  }
  fuzz::check(skipped, "skipper refuses what the reader accepts", skipper.error_text());

  for (bool pretty : {false, true}) {
    for (bool ascii : {false, true}) {
      const std::string printed = json::value_to_json_text(*parsed, pretty, ascii);
      auto again = json::parse_json(printed);
      fuzz::check(again.ok(), "printed value reads back", again.ok() ? printed : again.error() + "\n  " + printed);
      fuzz::check(*again == *parsed, "printed value reads back equal", printed);
    }
  }
  std::string line;
  json::append_value(line, *parsed);
  auto again = json::parse_json(line);
  fuzz::check(again.ok() && *again == *parsed, "request-line form reads back equal", line);
  return 0;
}
