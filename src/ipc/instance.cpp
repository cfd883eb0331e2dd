/*
 * Resolves the instance name from the option or the environment and derives the pipe and log file
 * names from its suffix; an absent or blank name gives the empty suffix and so the plain names.
 */
#include "ipc/instance.h"

#include "platform/env.h"
#include "platform/text.h"

namespace rared::ipc {

std::string legacy_instance_env_var() {
  std::string name = "REZORURIZ_";
  name += "INSTANCE";
  return name;
}

platform::EnvValue instance_from_env(const EnvLookup& lookup) {
  platform::EnvValue primary = lookup(std::string(kInstanceEnvVar));
  // Only a primary that is not set at all falls back; a set but empty primary is returned as it is
  // and hides the legacy variable.
  if (primary.state != platform::EnvValue::State::not_set) return primary;
  return lookup(legacy_instance_env_var());
}

std::string instance_suffix(const std::optional<std::string>& instance) {
  if (!instance) return {};
  std::string_view trimmed = platform::trim_white_space(*instance);
  if (trimmed.empty()) return {};
  std::string suffix = ".";
  suffix += trimmed;
  return suffix;
}

std::optional<std::string> resolve_instance_name(const std::optional<std::string>& option, const EnvLookup& lookup) {
  std::string raw;
  // A given option is used even when blank, which then yields nullopt without the environment
  // being read.
  if (option) {
    raw = *option;
  } else {
    platform::EnvValue env = instance_from_env(lookup);
    if (env.state != platform::EnvValue::State::value) return std::nullopt;
    raw = std::move(env.value);
  }
  std::string_view trimmed = platform::trim_white_space(raw);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::string pipe_name_for_suffix(std::string_view suffix) {
  std::string name = R"(\\.\pipe\Rariverid)";
  name += suffix;
  return name;
}

std::string log_file_name(std::string_view suffix, std::string_view part) {
  std::string name = "rariverid";
  name += suffix;
  name += part;
  name += ".log";
  return name;
}

}  // namespace rared::ipc
