#include "platform/whole_file.h"

#include <string>
#include <utility>

#include "platform/files.h"

namespace rared::platform {

Result<std::string> read_whole_file(std::string_view utf8_path) {
  // The same open as every other read, so a path that tests as a file is the
  // file read here.
  auto bytes = read_file(path_from_utf8(utf8_path));
  if (!bytes.ok()) return fail(bytes.error().to_string());
  return std::move(bytes).value();
}

}  // namespace rared::platform
