/*
 * Supplies the end-to-end helpers: instance names unique to each test, JSON scripts for the fake
 * application, the fake application's lifetime and request record, per-test temporary folders, and
 * launches of the tool. FakeApp::start writes the script into its own folder under the temporary
 * directory, starts the fake application with the instance, script path and record path, and waits
 * for its "ready" line. finish collects the exit once, and requests reads the record file
 * afterwards. Every tool launch goes through tool_spec, which clears the two instance variables
 * before applying the caller's changes.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "instance_name.h"
#include "platform/files.h"
#include "platform/pipe.h"

namespace rared::e2e {

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that line ends such as CRLF reach the comparison byte for byte.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Appends the first 40 characters of the running test's name, with every non-alphanumeric
// character turned into '_'. For example, "SendsTheRequestsAndPrints/pdf" adds
// "-SendsTheRequestsAndPrints_pdf". Outside a test, current_test_info is null and only the base
// name is returned.
std::string unique_instance() {
  std::string name = testing::unique_instance_name("e2e");
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += "-";
    for (char c : std::string(info->name()).substr(0, 40)) {
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
  }
  return name;
}

// `extra` is expected to be a JSON object. Its keys are kept, and any "connections" key of its own
// is replaced by the steps.
json script(std::vector<json> steps, json extra) {
  json s = std::move(extra);
  s["connections"] = std::move(steps);
  return s;
}

// Builds one connection whose send list holds one {"json": value} entry per value, in the given
// order.
json reply_lines(std::vector<json> values) {
  json send = json::array();
  for (json& v : values) send.push_back({{"json", std::move(v)}});
  return {{"send", std::move(send)}};
}

json reply_json(json value) { return reply_lines({std::move(value)}); }

json reply_text(std::string bytes) { return {{"send", json::array({{{"text", std::move(bytes)}}})}}; }

json reply_hex(std::string hex) { return {{"send", json::array({{{"hex", std::move(hex)}}})}}; }

json reply_big(std::size_t size) { return {{"send", json::array({{{"big_result", size}}})}}; }

// An empty send list gives the client nothing. never_reply adds "then":"hang" to that same empty
// list.
json close_without_reply() { return {{"send", json::array()}}; }

json never_reply() { return {{"send", json::array()}, {"then", "hang"}}; }

json busy(int ms) { return {{"busy_ms", ms}}; }

std::string tool_path() { return native_program_path(RARED_AVI_EXE); }

std::string fake_app_path() { return native_program_path(RARED_FAKE_APP_EXE); }

// Built with new because the constructor is private, which rules out std::make_unique.
Result<std::unique_ptr<FakeApp>> FakeApp::start(std::string instance, const json& script) {
  std::unique_ptr<FakeApp> app(new FakeApp());
  app->instance_ = std::move(instance);
  // Instance names need not be ASCII: the folder's name is UTF-8 text.
  const fs::path dir = fs::temp_directory_path() / platform::path_from_utf8("rared-" + app->instance_);
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A folder that cannot be created fails with its path and the system's message, before any
  // process is started.
  if (ec) return fail("cannot create " + platform::path_to_utf8(dir) + ": " + ec.message());
  app->dir_ = platform::path_to_utf8(dir);
  app->record_ = platform::path_to_utf8(dir / "requests.log");
  const fs::path script_path = dir / "script.json";
  std::ofstream(script_path, std::ios::binary) << script.dump();

  // The fake application receives three arguments, in this order: the instance, the script path
  // and the record path.
  auto p =
      Process::start({fake_app_path(), {app->instance_, platform::path_to_utf8(script_path), app->record_}, {}, {}});
  if (!p.ok()) return fail(p.error());
  app->process_ = std::move(p).value();
  // Allows 30 s for the "ready" line. If it never comes, waits 1 s more only to collect the
  // standard error for the failure message.
  if (!app->process_.wait_for_output_line("ready", 30000)) {
    const ProcessResult r = app->process_.wait(1000);
    return fail("the fake application did not start: " + r.err);
  }
  return app;
}

// If finish was never called, the process is killed and then reaped with a 5 s limit. After that
// its folder is removed, and errors are ignored.
FakeApp::~FakeApp() {
  if (!finished_) {
    process_.kill();
    finish(5000);
  }
  std::error_code ec;
  fs::remove_all(platform::path_from_utf8(dir_), ec);
  // A fake application that had to be killed leaves its socket behind.
  if (!platform::kIsWindows) {
    const fs::path socket = platform::path_from_utf8(platform::socket_path_for_pipe(pipe_name()));
    // symlink_status is used so that a link is not followed; only a real socket at the computed
    // path is removed.
    if (fs::is_socket(fs::symlink_status(socket, ec))) fs::remove(socket, ec);
  }
}

// Uses the Windows form for the name on every platform. For instance "e2e-x" it gives
// \\.\pipe\Rariverid.e2e-x, and on POSIX socket_path_for_pipe maps this name to a file.
std::string FakeApp::pipe_name() const { return R"(\\.\pipe\Rariverid.)" + instance_; }

// Only the first call waits. Later calls return the cached result and ignore `timeout_ms`. A wait
// that timed out is reported as -1 instead of an exit code.
int FakeApp::finish(int timeout_ms) {
  if (!finished_) {
    result_ = process_.wait(timeout_ms);
    finished_ = true;
  }
  return result_.timed_out ? -1 : result_.exit_code;
}

// Reads the record file anew on every call, so it should follow finish if the complete record is
// needed.
std::string FakeApp::requests() const { return read_bytes(platform::path_from_utf8(record_)); }

// Splits the record and keeps each line's '\n'. A final line without a line feed is kept as it is,
// so "a\nb" gives {"a\n", "b"}, and an empty record gives no lines.
std::vector<std::string> FakeApp::request_lines() const {
  std::vector<std::string> lines;
  const std::string all = requests();
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t nl = all.find('\n', start);
    nl = nl == std::string::npos ? all.size() : nl + 1;
    lines.push_back(all.substr(start, nl - start));
    start = nl;
  }
  return lines;
}

// Uses the throwing create_directories, so a folder that cannot be made raises an exception from
// the constructor.
TempDir::TempDir() {
  const fs::path dir = fs::temp_directory_path() / ("rared-" + unique_instance());
  fs::create_directories(dir);
  root_ = platform::path_to_utf8(dir);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(platform::path_from_utf8(root_), ec);
}

// An empty argument returns the root itself. Otherwise the paths are joined by std::filesystem,
// which uses the platform's separator; an absolute `relative` would replace the root.
std::string TempDir::path(std::string_view relative) const {
  if (relative.empty()) return root_;
  return platform::path_to_utf8(platform::path_from_utf8(root_) / platform::path_from_utf8(relative));
}

std::string TempDir::write_file(std::string_view relative, std::string_view bytes) const {
  const fs::path p = platform::path_from_utf8(path(relative));
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path(relative);
}

std::string TempDir::make_dir(std::string_view relative) const {
  fs::create_directories(platform::path_from_utf8(path(relative)));
  return path(relative);
}

// The bytes are stored first in a sibling "<relative>.data" file, and mkfifo is given 10 s. Under
// sh -c, "$0" is the data file and "$1" is the FIFO. exec makes the returned Process cat itself,
// so killing it ends the writer.
Result<Process> TempDir::make_fifo(std::string_view relative, std::string_view bytes) const {
  if (platform::kIsWindows) return rared::fail(std::string("no FIFOs on Windows"));
  const std::string fifo = path(relative);
  const std::string data = write_file(std::string(relative) + ".data", bytes);
  ProcessSpec mkfifo;
  mkfifo.program = "/usr/bin/mkfifo";
  mkfifo.args = {fifo};
  const ProcessResult made = run_process(mkfifo, 10000);
  if (made.exit_code != 0) return rared::fail("mkfifo failed: " + made.err);
  // The shell's redirection waits for the reader; cat then hands over the bytes.
  ProcessSpec writer;
  writer.program = "/bin/sh";
  writer.args = {"-c", "exec cat \"$0\" > \"$1\"", data, fifo};
  return Process::start(writer);
}

namespace {

// The instance variables are removed first and the caller's changes are appended after them, so a
// test can still set either variable. Either of the two output flags closes standard output.
ProcessSpec tool_spec(const std::vector<std::string>& args, const ToolOptions& options) {
  ProcessSpec launch;
  launch.program = tool_path();
  launch.args = args;
  launch.stdin_data = options.stdin_data;
  launch.env = {{"RARIVERID_INSTANCE", std::nullopt}, {"REZORURIZ_INSTANCE", std::nullopt}};
  launch.env.insert(launch.env.end(), options.env.begin(), options.env.end());
  launch.stdout_closed = options.stdout_closed || options.close_stdout;
  return launch;
}

}  // namespace

ProcessResult run_tool(const std::vector<std::string>& args, const ToolOptions& options) {
  return run_process(tool_spec(args, options), options.timeout_ms);
}

Result<Process> start_tool(const std::vector<std::string>& args, const ToolOptions& options) {
  return Process::start(tool_spec(args, options));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer, while Clang reports the sanitizer
// through __has_feature.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// ulimit -v counts in KiB, so 64 megabytes becomes "ulimit -v 65536". exec hands the limit and the
// exit code directly to the tool. tool_spec({}, options) is called only for its environment
// defaults, and its program and arguments are then replaced by the shell.
std::optional<ProcessResult> run_tool_with_little_memory(const std::vector<std::string>& args,
                                                         const std::string& stdin_path, int megabytes,
                                                         const std::vector<EnvChange>& env) {
  if (platform::kIsWindows || kAddressSanitizer) return std::nullopt;
  // Wraps text in single quotes and writes each ' as '\''. For example, it's becomes 'it'\''s', so
  // the shell passes every argument on unchanged.
  auto quoted = [](const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  std::string script = "ulimit -v " + std::to_string(megabytes * 1024) + " && exec " + quoted(tool_path());
  for (const std::string& arg : args) script += " " + quoted(arg);
  script += " < " + quoted(stdin_path);
  ToolOptions options;
  options.env = env;
  ProcessSpec launch = tool_spec({}, options);
  launch.program = "/bin/sh";
  launch.args = {"-c", script};
  return run_process(launch, 60000);
}

}  // namespace rared::e2e
