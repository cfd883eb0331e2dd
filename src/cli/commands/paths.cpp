// `paths` and the lookup of the application's folders.

#include <algorithm>
#include <utility>

#include "cli/commands/app_paths.h"
#include "cli/commands/commands.h"
#include "core/unicode_case.h"
#include "ipc/client.h"
#include "ipc/instance.h"
#include "platform/env.h"
#include "platform/files.h"

namespace rared::cli {
namespace fs = std::filesystem;

namespace {

// An unset variable stands for the current folder; a set one is used as it
// is, even when empty.
fs::path env_folder(const char* name) {
  auto value = platform::get_env_path(name);
  return value ? *value : fs::path(".");
}

std::optional<std::string> config_path_from_status(const ipc::RunContext& ctx) {
  auto reply = ipc::ipc_request(ctx, ipc::methods::StatusGet{});
  if (!reply) return std::nullopt;  // not running, busy, time-out, an application error: fall back
  const json::Value* path = reply->value.find("configPath");
  if (path == nullptr || !path->is_string()) return std::nullopt;
  return std::string(path->as_string());
}

bool is_crash_dump_name(std::string_view name) {
  if (!name.starts_with("crash-")) return false;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;  // cannot be the first character: the name starts with "crash-"
  return core::equals_ignore_ascii_case(name.substr(dot + 1), "dmp");
}

// Paths have no JSON form when they are not valid Unicode; such characters
// are shown as U+FFFD.
json::Value path_json(const fs::path& path) { return json::Value(platform::path_to_utf8(path)); }

fs::path config_dir_of(const fs::path& config) {
  // Trailing separators end no component of their own: the folder of
  // /srv/rv/ is /srv, not /srv/rv.
  fs::path named = config;
  while (named.has_relative_path() && !named.has_filename()) named = named.parent_path();
  // A root (or an empty path) has no parent: the path stands for itself.
  if (!named.has_relative_path()) return config;
  return named.parent_path();
}

}  // namespace

bool is_app_data_dir(const fs::path& dir) {
  return platform::is_file(dir / "config.json") || platform::is_file(dir / "config.bak") ||
         platform::is_dir(dir / "backups");
}

DirListing open_dir_listing(const fs::path& dir) {
  DirListing listing;
  listing.dir = dir;
  if (auto names = platform::list_dir(dir)) listing.names = std::move(*names);
  return listing;
}

std::optional<fs::path> next_crash_dump(DirListing& listing) {
  while (listing.next < listing.names.size()) {
    const fs::path& name = listing.names[listing.next++];
    auto text = platform::path_to_utf8_exact(name);
    if (text && is_crash_dump_name(*text)) return listing.dir / name;
  }
  return std::nullopt;
}

AppPaths resolve_app_paths(const ipc::RunContext& ctx) {
  auto from_status = config_path_from_status(ctx);
  const fs::path local = env_folder("LOCALAPPDATA");
  const fs::path roaming = env_folder("APPDATA");

  AppPaths paths;
  const std::string suffix = ipc::instance_suffix(ctx.instance);
  paths.log_dir = local / "Rariverid";
  paths.log = paths.log_dir / platform::path_from_utf8(ipc::log_file_name(suffix, ""));

  if (from_status) {
    paths.config = platform::path_from_utf8(*from_status);
    paths.running = true;
    paths.source = kAppPathsSourceStatus;
  } else {
    // The legacy folder counts only when the current one holds no data.
    fs::path folder = roaming / "Rariverid";
    if (!is_app_data_dir(folder)) {
      fs::path legacy = roaming / "Rezoruriz";
      if (is_app_data_dir(legacy)) folder = std::move(legacy);
    }
    paths.config = folder / "config.json";
    paths.running = false;
    paths.source = kAppPathsSourceDefault;
  }
  paths.instance = ctx.instance;
  return paths;
}

CommandResult run_paths(const RunContext& ctx) {
  const AppPaths paths = resolve_app_paths(ctx);
  const std::string suffix = ipc::instance_suffix(paths.instance);
  const fs::path config_dir = config_dir_of(paths.config);

  std::vector<fs::path> dumps;
  DirListing listing = open_dir_listing(paths.log_dir);
  while (auto dump = next_crash_dump(listing)) dumps.push_back(std::move(*dump));
  // One folder for all, so the byte order of the names decides.
  std::vector<std::string> dump_texts;
  for (const fs::path& dump : dumps) dump_texts.push_back(platform::path_to_utf8(dump));
  std::sort(dump_texts.begin(), dump_texts.end());
  json::Array dump_list(dump_texts.begin(), dump_texts.end());

  json::Value out = json::Value::object();
  out.set("backupsDir", path_json(config_dir / "backups"));
  out.set("config", path_json(paths.config));
  out.set("configDir", path_json(config_dir));
  out.set("configExists", platform::is_file(paths.config));
  out.set("crashDumps", json::Value(std::move(dump_list)));
  out.set("instance", paths.instance ? json::Value(*paths.instance) : json::Value());
  out.set("log", path_json(paths.log));
  out.set("logDir", path_json(paths.log_dir));
  out.set("logExists", platform::is_file(paths.log));
  out.set("previousLog", path_json(paths.log_dir / platform::path_from_utf8(ipc::log_file_name(suffix, ".prev"))));
  out.set("running", paths.running);
  out.set("shareLog", path_json(paths.log_dir / platform::path_from_utf8(ipc::log_file_name(suffix, ".share"))));
  out.set("source", paths.source);
  CommandOutput output;
  output.value = std::move(out);
  return output;
}

}  // namespace rared::cli
