#pragma once
// End-to-end test helpers: the fake application with a script, and runs of
// the rared-avi binary. The same tests run natively and, for the Windows
// build, under wine (where the children are the Windows executables talking
// over real named pipes).
//
//   auto app = FakeApp::start(unique_instance(), script({reply_json({{"ok", true}, {"result", 1}})}));
//   auto run = run_tool({"--instance", app->instance(), "status"});
//   EXPECT_EQ(app->finish(), 0);
//   EXPECT_EQ(app->requests(), "{...}\n");

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"

namespace rared::e2e {

using nlohmann::json;

// An instance name that no other test, here or in a parallel process, uses.
// It carries the running test's name to help reading failures.
std::string unique_instance();

// --- scripts of the fake application (see tests/fake_app/main.cpp) ---

// {"connections": steps} merged with `extra` (e.g. {"listen_delay_ms", 300}).
json script(std::vector<json> steps, json extra = json::object());
// One client answered with these JSON values, one line each.
json reply_json(json value);
json reply_lines(std::vector<json> values);
// One client answered with exactly these bytes (nothing added).
json reply_text(std::string bytes);
json reply_hex(std::string hex);
// One client answered with {"ok":true,"result":"x...x"} of `size` x's.
json reply_big(std::size_t size);
json close_without_reply();
json never_reply();
// Every pipe instance busy for `ms`; serves no client.
json busy(int ms);

class FakeApp {
 public:
  // Writes the script, starts the fake application for `instance` and waits
  // until it is ready. Fails (with its standard error) when it does not start.
  static Result<std::unique_ptr<FakeApp>> start(std::string instance, const json& script);
  ~FakeApp();

  const std::string& instance() const { return instance_; }
  // The pipe name of the instance.
  std::string pipe_name() const;

  // Waits until the script is done: 0, or 3 when its own time-out passed
  // first, or -1 when it had to be killed after `timeout_ms`.
  int finish(int timeout_ms = 20000);
  // Every request line received so far, exact bytes, in order.
  std::string requests() const;
  std::vector<std::string> request_lines() const;
  // Its diagnostics.
  std::string error_output() const { return result_.err; }

 private:
  FakeApp() = default;
  std::string instance_;
  std::string dir_;
  std::string record_;
  Process process_;
  ProcessResult result_;
  bool finished_ = false;
};

// A folder of its own for one test (APPDATA, LOCALAPPDATA, input files),
// removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, or a path inside it, as UTF-8 text for arguments and the environment.
  std::string path(std::string_view relative = {}) const;
  // Writes a file (creating its folders); returns its path.
  std::string write_file(std::string_view relative, std::string_view bytes) const;
  // Creates a folder (and its parents); returns its path.
  std::string make_dir(std::string_view relative) const;
  // POSIX: makes a FIFO (and its folders) and starts a writer that waits for
  // a reader, hands it `bytes` and closes, as a program writing into a pipe
  // does. Returns the writer: ending it (its destructor kills it) releases a
  // writer that no reader came for. Fails on Windows, which has no FIFOs.
  Result<Process> make_fifo(std::string_view relative, std::string_view bytes) const;

 private:
  std::string root_;
};

struct ToolOptions {
  std::string stdin_data;
  // Applied after the defaults, which remove RARIVERID_INSTANCE and
  // REZORURIZ_INSTANCE so that the caller's environment does not leak in.
  std::vector<EnvChange> env;
  // Nobody reads the tool's standard output (see ProcessSpec::stdout_closed).
  bool stdout_closed = false;
  int timeout_ms = 60000;
  // The same as stdout_closed (an older name kept for existing tests).
  bool close_stdout = false;
};

// Runs rared-avi with `args` and collects its output and exit code.
ProcessResult run_tool(const std::vector<std::string>& args, const ToolOptions& options = {});
// Starts rared-avi and leaves it running (watch, log --follow); end it with
// Process::wait or Process::kill.
Result<Process> start_tool(const std::vector<std::string>& args, const ToolOptions& options = {});

// Runs rared-avi with its address space limited to `megabytes` (the shell's
// `ulimit -v`), standard input read from `stdin_path` and the environment
// changed by `env`, so that an input that outgrows memory meets an allocation
// failure quickly. nullopt where that cannot be done: on Windows, and in
// sanitizer builds, whose shadow memory needs far more address space than any
// such limit leaves.
std::optional<ProcessResult> run_tool_with_little_memory(const std::vector<std::string>& args,
                                                         const std::string& stdin_path, int megabytes,
                                                         const std::vector<EnvChange>& env = {});

// Paths of the binaries under test, as this platform names them.
std::string tool_path();
std::string fake_app_path();

}  // namespace rared::e2e
