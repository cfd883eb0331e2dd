#include "platform/env.h"

#include "platform/files.h"
#include "platform/native.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#endif

namespace rared::platform {

// The value is read in the system's own form, which a path holds unchanged;
// it is Unicode when that form has an exact UTF-8 text.
EnvValue get_env(std::string_view name) {
  const auto raw = get_env_path(name);
  if (!raw) return EnvValue{};
  auto text = path_to_utf8_exact(*raw);
  if (!text) return EnvValue{EnvValue::State::not_unicode, {}};
  return EnvValue{EnvValue::State::value, std::move(*text)};
}

#ifdef _WIN32

// Names and values are taken in the generalised form, in which an encoded
// surrogate stands for that unit (see set_env).
std::optional<std::filesystem::path> get_env_path(std::string_view name) {
  const std::wstring key = wide(name, true);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(0);
    const DWORD n = ::GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::filesystem::path();  // set to the empty text
    }
    if (n < value.size()) {
      value.resize(n);
      return std::filesystem::path(std::move(value));
    }
    value.resize(n);  // n is the size needed, terminating NUL included
  }
}

Status<OsError> set_env(std::string_view name, std::string_view value) {
  if (!::SetEnvironmentVariableW(wide(name, true).c_str(), wide(value, true).c_str())) return fail(OsError::last());
  return Unit{};
}

Status<OsError> unset_env(std::string_view name) {
  if (!::SetEnvironmentVariableW(wide(name, true).c_str(), nullptr) && ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
    return fail(OsError::last());
  }
  return Unit{};
}

#else  // POSIX

std::optional<std::filesystem::path> get_env_path(std::string_view name) {
  const char* raw = std::getenv(std::string(name).c_str());
  if (raw == nullptr) return std::nullopt;
  return std::filesystem::path(raw);
}

Status<OsError> set_env(std::string_view name, std::string_view value) {
  if (::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) != 0) return fail(OsError::last());
  return Unit{};
}

Status<OsError> unset_env(std::string_view name) {
  if (::unsetenv(std::string(name).c_str()) != 0) return fail(OsError::last());
  return Unit{};
}

#endif

}  // namespace rared::platform
