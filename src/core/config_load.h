#pragma once
// Loading a configuration file the way the application does: the whole file
// as UTF-8 text, read as JSON into a Config, then the hard checks under which
// the application refuses a file.

#include <optional>
#include <string>
#include <string_view>

#include "core/config_model.h"
#include "platform/result.h"

namespace rared::core {

// Limits the application enforces per layout.
inline constexpr std::size_t kMaxFencesPerLayout = 64;

// Reads the JSON text (white space may surround the value) into a Config. The
// error is the reader's message followed by " at line L column C".
Result<Config, std::string> read_config_json(std::string_view text);

// The message of the first hard check the configuration fails, in check order
// (schema version; then per layout: fence count, inbox count, then per fence:
// finite geometry, size, opacity); nothing when every check passes.
std::optional<std::string> hard_check_failure(const Config& config);

// read_config_json followed by the hard checks.
Result<Config, std::string> load_config_text(std::string_view text);

// Reads the file at the UTF-8 path and loads it. Errors: the I/O error's text
// ("... (os error N)"), "stream did not contain valid UTF-8", a reader error
// with its position, or a hard check's message. Has no other effect.
Result<Config, std::string> load_config_file(std::string_view path);

}  // namespace rared::core
