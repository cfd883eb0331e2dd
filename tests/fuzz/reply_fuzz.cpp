// One reply line from the application, read the way the pipe client reads it
// (trailing white space removed first) and turned into a result or an error;
// a reply that reads writes and reads back equal.

#include <string>

#include "fuzz_check.h"
#include "ipc/response.h"
#include "platform/text.h"

using namespace rared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line = fuzz::as_text(data, size);
  // The client hands the reader one line: everything before the first line feed.
  line = line.substr(0, line.find('\n'));
  if (!platform::is_valid_utf8(line)) return 0;  // refused before any reading
  line = platform::trim_white_space_end(line);

  auto response = ipc::deserialize_response_json(line);
  if (!response) {
    fuzz::check_located(response.error(), line);
    return 0;
  }
  // The record that reads a reply also writes it; the two must agree.
  const std::string written = json::to_json_text(*response);
  auto again = ipc::deserialize_response_json(written);
  fuzz::check(again.ok(), "written reply reads back", again.ok() ? written : again.error() + "\n  " + written);
  fuzz::check(*again == *response, "written reply reads back equal", written);

  const bool ok = response->ok;
  // The application's own error is passed on as it came, an empty message too.
  const bool sent_empty_message = response->error && response->error->message.empty();
  auto result = ipc::response_to_result(std::move(*response));
  fuzz::check(result.ok() == ok, "a reply's outcome follows its ok member");
  if (!result && !sent_empty_message) fuzz::check(!result.error().message.empty(), "a failure has a message");
  return 0;
}
