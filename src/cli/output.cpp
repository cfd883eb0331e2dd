/*
 * Shapes a command's outcome and prints it. Each `--fields` entry is split into a dot-separated
 * path, and project_fields keeps only the named members, through arrays and nested objects.
 * attach_warning then adds any warning, and error_envelope wraps errors under "error". Writes to
 * standard output share one mutex, so two prints through these functions never interleave;
 * standard error is written without it.
 */
#include "cli/output.h"

#include <mutex>
#include <utility>

#include "core/unicode_case.h"
#include "ipc/error.h"
#include "platform/console.h"
#include "platform/text.h"

namespace rared::cli {

// For example, " a..b. " trims to "a..b.", and the empty segments are dropped, giving ["a","b"].
// An entry of only dots or blanks yields no path at all.
std::vector<FieldPath> split_field_path(const std::vector<std::string>& fields) {
  std::vector<FieldPath> paths;
  for (const std::string& entry : fields) {
    std::string_view text = platform::trim_white_space(entry);
    FieldPath path;
    std::size_t start = 0;
    // Using `<=` lets the last segment run to the end: for "a.b", "a" is cut at the dot and "b"
    // when find gives npos.
    while (start <= text.size()) {
      std::size_t dot = text.find('.', start);
      if (dot == std::string_view::npos) dot = text.size();
      if (dot > start) path.emplace_back(text.substr(start, dot - start));
      start = dot + 1;
    }
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

namespace {

// Takes the member named `key` out of the object: the exact key first, else the
// first key (in key order) equal without regard to ASCII case; null if none.
json::Value take_member(json::Object& object, const std::string& key) {
  auto it = object.find(key);
  if (it == object.end()) {
    for (auto j = object.begin(); j != object.end(); ++j) {
      if (core::equals_ignore_ascii_case(j->first, key)) {
        it = j;
        break;
      }
    }
  }
  if (it == object.end()) return json::Value();
  json::Value member = std::move(it->second);
  // Erasing means a second head that differs only in case finds nothing. With {"name":1} and
  // fields "NAME" and "name", the result is {"NAME":1,"name":null}.
  object.erase(it);
  return member;
}

}  // namespace

json::Value project_fields(json::Value value, const std::vector<FieldPath>& paths) {
  if (value.is_array()) {
    json::Array out;
    out.reserve(value.as_array().size());
    for (json::Value& element : value.as_array()) out.push_back(project_fields(std::move(element), paths));
    return json::Value(std::move(out));
  }
  // For example, path "a.b" over {"a":5} projects 5 with the tail ["b"], which gives {"a":null}.
  if (!value.is_object()) return json::Value();  // a path still has segments for it

  json::Object& input = value.as_object();
  json::Object out;
  for (const FieldPath& path : paths) {
    const std::string& head = path.front();
    // All paths sharing a head are merged on its first occurrence, so the member is taken only
    // once.
    if (out.find(head) != out.end()) continue;  // handled by an earlier path
    std::vector<FieldPath> tails;
    bool whole = false;
    for (const FieldPath& other : paths) {
      if (other.front() != head) continue;
      // A bare head wins over deeper paths: with "a" and "a.b", the whole of "a" is kept.
      if (other.size() == 1)
        whole = true;
      else
        tails.emplace_back(other.begin() + 1, other.end());
    }
    json::Value member = take_member(input, head);
    // The key is the spelling asked for, not the object's own key, and a missing member appears as
    // null.
    out.emplace(head, whole ? std::move(member) : project_fields(std::move(member), tails));
  }
  return json::Value(std::move(out));
}

json::Value attach_warning(json::Value value, std::optional<std::string> warning) {
  if (!warning) return value;
  // A non-object result, such as an array, string or null, is wrapped as {"result": ...,
  // "warning": ...} instead.
  if (value.is_object()) {
    value.set("warning", json::Value(std::move(*warning)));
    return value;
  }
  json::Value wrapped = json::Value::object();
  wrapped.set("result", std::move(value));
  wrapped.set("warning", json::Value(std::move(*warning)));
  return wrapped;
}

json::Value shape_output(const std::vector<std::string>& fields, CommandOutput output) {
  std::vector<FieldPath> paths = split_field_path(fields);
  json::Value value = std::move(output.value);
  // Scalars and error documents are printed unprojected, and the warning is attached after
  // projection so that no field list can filter it out.
  if (!paths.empty() && !output.error_document && (value.is_array() || value.is_object())) {
    value = project_fields(std::move(value), paths);
  }
  return attach_warning(std::move(value), std::move(output.warning));
}

json::Value error_envelope(const ipc::IpcError& error) {
  json::Value envelope = json::Value::object();
  envelope.set("error", ipc::ipc_error_to_json_value(error));
  return envelope;
}

namespace {
std::mutex& stdout_lock() {
  // A function-local static is initialized once, on first use, even with several threads.
  static std::mutex m;
  return m;
}
}  // namespace

void print_stdout(std::string_view text, bool newline) {
  std::lock_guard<std::mutex> guard(stdout_lock());
  // The newline is appended to the same buffer so it goes out in one write with the text.
  std::string buffer(text);
  if (newline) buffer.push_back('\n');
  (void)platform::write_stdout(buffer);  // a closed pipe changes nothing
}

void print_stdout_json(const json::Value& value, bool pretty, bool ascii) {
  std::lock_guard<std::mutex> guard(stdout_lock());
  // The lock is held across every chunk and the final newline, so no other print lands inside a
  // document.
  json::write_json_text(value, pretty, ascii, [](std::string_view chunk) {
    (void)platform::write_stdout(chunk);  // a closed pipe changes nothing
  });
  (void)platform::write_stdout("\n");
}

// This function takes no lock: the text and its line feed go to standard error in a single write.
void print_stderr_line(std::string_view text) {
  std::string buffer(text);
  buffer.push_back('\n');
  (void)platform::write_stderr(buffer);
}

}  // namespace rared::cli
