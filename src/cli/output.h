#pragma once
// Every JSON document the tool prints passes through here: projection onto the
// --fields paths, merging of the warning, rendering, the error envelope and the
// locked write to standard output.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/error.h"
#include "json/value.h"
#include "json/writer.h"

namespace rared::cli {

// A successful command's outcome.
struct CommandOutput {
  std::optional<std::string> warning;  // merged into the printed result
  json::Value value;                   // the result to print
  std::uint8_t exit_code = 0;          // 0, or 1 for a partly failed batch / a failed check
  // The value is an error document printed in place of a result (an
  // application error inside the event stream): printed whole, never projected.
  bool error_document = false;
};

// One --fields entry split at its full stops; never empty.
using FieldPath = std::vector<std::string>;

// The usable --fields entries as paths, in entry order: each entry trimmed of
// white space, split at full stops, empty segments dropped; entries that give
// no segment are skipped.
std::vector<FieldPath> split_field_path(const std::vector<std::string>& fields);

// Keeps only the members the paths name. Arrays are projected element-wise;
// a scalar that a path still has segments for becomes null. A missing exact
// key falls back to the first key that matches without regard to ASCII case;
// each input member feeds at most one output member.
json::Value project_fields(json::Value value, const std::vector<FieldPath>& paths);

// Merges a warning: an object gains (or has replaced) its member "warning";
// any other value becomes {"result": value, "warning": text}.
json::Value attach_warning(json::Value value, std::optional<std::string> warning);

// Projection (only of arrays and objects, only when there is a usable path,
// never of an error document), then the warning.
json::Value shape_output(const std::vector<std::string>& fields, CommandOutput output);

// Rendering: indented or one line, optionally ASCII-only.
using json::value_to_json_text;

// {"error": the error record}.
json::Value error_envelope(const ipc::IpcError& error);

// Writes the text (and a "\n" when asked) to standard output under the
// process-wide output lock, then flushes. Write errors are ignored.
void print_stdout(std::string_view text, bool newline);
// A value's printed form and a line feed, written in pieces as it is made.
void print_stdout_json(const json::Value& value, bool pretty, bool ascii);

// Writes the text and "\n" to standard error; write errors are ignored.
void print_stderr_line(std::string_view text);

}  // namespace rared::cli
