#pragma once
// Where the application keeps its files: the configuration file in use (the
// running instance has the last word on it), the log folder and the current
// log file. Used by `paths`, `log` and `config check` without a file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ipc/run_context.h"

namespace rared::cli {

struct AppPaths {
  std::filesystem::path config;   // the configuration file in use
  bool running = false;           // the running application named `config`
  std::string source;             // "status" or "default"
  std::filesystem::path log;      // the current log file
  std::filesystem::path log_dir;  // log files and crash dumps
  std::optional<std::string> instance;
};

inline constexpr const char* kAppPathsSourceStatus = "status";
inline constexpr const char* kAppPathsSourceDefault = "default";

// Asks the running instance (status.get) for its configuration path and falls
// back to the standard folders under APPDATA when that fails in any way; the
// log paths always come from LOCALAPPDATA and the instance name. Never fails.
AppPaths resolve_app_paths(const ipc::RunContext& ctx);

// Whether `dir` holds the application's data: a file config.json, a file
// config.bak or a folder backups.
bool is_app_data_dir(const std::filesystem::path& dir);

// A folder's entries, walked by next_crash_dump.
struct DirListing {
  std::filesystem::path dir;
  std::vector<std::filesystem::path> names;  // in the order the system gave them
  std::size_t next = 0;
};

// Opens a listing; an empty one when the folder cannot be listed.
DirListing open_dir_listing(const std::filesystem::path& dir);

// Advances to the next crash dump ("crash-*.dmp", extension in any letter
// case, name valid Unicode) and gives its full path; nullopt at the end.
std::optional<std::filesystem::path> next_crash_dump(DirListing& listing);

}  // namespace rared::cli
