#include "platform/whole_file.h"

#include <string>
#include <utility>

#include "platform/files.h"

namespace rared::platform {

Result<std::string> read_whole_file(std::string_view utf8_path) {
  auto data = read_file(path_from_utf8(utf8_path));
  if (!data) return fail(data.error().to_string());
  return std::move(data).value();
}

}  // namespace rared::platform
