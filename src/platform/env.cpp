#include "platform/env.h"

#include "platform/native.h"
#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#endif

namespace rared::platform {

#ifdef _WIN32

namespace {

// Names and values may hold encoded surrogates (see set_env).
std::wstring wide_text(std::string_view utf8) { return wide(utf8, true); }

// The raw UTF-16 value, or nullopt when the variable is not set.
std::optional<std::wstring> get_wide(std::string_view name) {
  const std::wstring key = wide_text(name);
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(0);
    const DWORD n = ::GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::wstring();  // set to the empty text
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n is the size needed, terminating NUL included
  }
}

}  // namespace

EnvValue get_env(std::string_view name) {
  const auto raw = get_wide(name);
  if (!raw) return EnvValue{};
  bool ok = true;
  std::string text = narrow(*raw, false, &ok);
  if (!ok) return EnvValue{EnvValue::State::not_unicode, {}};
  return EnvValue{EnvValue::State::value, std::move(text)};
}

std::optional<std::filesystem::path> get_env_path(std::string_view name) {
  auto raw = get_wide(name);
  if (!raw) return std::nullopt;
  return std::filesystem::path(std::move(*raw));
}

Status<OsError> set_env(std::string_view name, std::string_view value) {
  if (!::SetEnvironmentVariableW(wide_text(name).c_str(), wide_text(value).c_str())) return fail(OsError::last());
  return Unit{};
}

Status<OsError> unset_env(std::string_view name) {
  if (!::SetEnvironmentVariableW(wide_text(name).c_str(), nullptr) && ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
    return fail(OsError::last());
  }
  return Unit{};
}

#else  // POSIX

EnvValue get_env(std::string_view name) {
  const char* raw = std::getenv(std::string(name).c_str());
  if (raw == nullptr) return EnvValue{};
  std::string text(raw);
  if (!is_valid_utf8(text)) return EnvValue{EnvValue::State::not_unicode, {}};
  return EnvValue{EnvValue::State::value, std::move(text)};
}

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
