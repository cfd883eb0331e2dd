#pragma once
// Environment variables.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

struct EnvValue {
  enum class State { not_set, not_unicode, value };
  State state = State::not_set;
  std::string value;  // UTF-8; only for State::value (may be empty: set to the empty text)

  bool is_set() const { return state != State::not_set; }
};

// Reads an environment variable. Windows: GetEnvironmentVariableW, converted to
// UTF-8; a value holding an unpaired surrogate is `not_unicode`. POSIX: the
// bytes, `not_unicode` when they are not valid UTF-8.
EnvValue get_env(std::string_view name);

// Reads an environment variable as an operating-system string (any value that
// is set, Unicode or not); nullopt when it is not set.
std::optional<std::filesystem::path> get_env_path(std::string_view name);

// Sets or removes a variable of this process (tests set up instances and
// folders with these). `value` is UTF-8; on Windows a 3-byte encoded
// surrogate (ED A0 80 .. ED BF BF) becomes that UTF-16 unit, so tests can form
// values that are not valid Unicode.
Status<OsError> set_env(std::string_view name, std::string_view value);
Status<OsError> unset_env(std::string_view name);

}  // namespace rared::platform
