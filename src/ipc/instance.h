#pragma once
// The instance name that selects the main application or a named test
// instance, and the names derived from it: the pipe and the log files.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace rared::ipc {

inline constexpr std::string_view kInstanceEnvVar = "RARIVERID_INSTANCE";

// The legacy variable's name.
std::string legacy_instance_env_var();

// Reads one environment variable (the process's, or a test's stand-in).
using EnvLookup = std::function<platform::EnvValue(const std::string& name)>;

// RARIVERID_INSTANCE when it is set (even empty or not Unicode), else the
// legacy variable. The text is returned untrimmed.
platform::EnvValue instance_from_env(const EnvLookup& lookup = platform::get_env);

// "" for no name or a name that is blank after trimming Unicode white space,
// else "." and the trimmed name.
std::string instance_suffix(const std::optional<std::string>& instance);

// The instance name of a run: the --instance value when the option was given
// (the environment is then not read), else the environment's; trimmed of
// Unicode white space, and nullopt when nothing is left.
std::optional<std::string> resolve_instance_name(const std::optional<std::string>& option,
                                                 const EnvLookup& lookup = platform::get_env);

// "\\.\pipe\Rariverid" followed by the suffix.
std::string pipe_name_for_suffix(std::string_view suffix);

// "rariverid{suffix}{part}.log"; part is "", ".prev" or ".share".
std::string log_file_name(std::string_view suffix, std::string_view part);

}  // namespace rared::ipc
