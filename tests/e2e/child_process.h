#pragma once
// Starting a child process with its standard streams captured, for the
// end-to-end tests. POSIX: posix_spawn; Windows: CreateProcessW (also under
// wine, where the children are the Windows builds).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace rared::e2e {

// One change to the child's environment: set to `value`, or removed.
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};

struct ProcessSpec {
  std::string program;            // path of the executable
  std::vector<std::string> args;  // arguments after the program name
  std::string stdin_data;         // written to standard input, which is then closed
  std::vector<EnvChange> env;     // applied to a copy of this process's environment
  // The child's standard output is a pipe nobody reads: its reading end is
  // closed at once, so every write of the child fails (a reader that went away).
  bool stdout_closed = false;
};

struct ProcessResult {
  int exit_code = -1;  // POSIX: 128 + signal number for a process ended by a signal
  bool timed_out = false;
  std::string out;
  std::string err;
};

class Process {
 public:
  struct Impl;
  Process();
  Process(Process&&) noexcept;
  Process& operator=(Process&&) noexcept;
  ~Process();  // kills the child if it still runs

  static Result<Process> start(const ProcessSpec& launch);

  // Waits until standard output holds a whole line equal to `line`; false when
  // the output ends or `timeout_ms` passes first.
  bool wait_for_output_line(std::string_view line, int timeout_ms);

  // Waits for the child to end (killing it after `timeout_ms`) and collects
  // its output.
  ProcessResult wait(int timeout_ms);

  void kill();

  // Stops reading standard output: once the read under way returns (the
  // child writes something more), the pipe is closed and the child's later
  // writes fail, like a reader that has gone away.
  void stop_reading_output();

 private:
  std::unique_ptr<Impl> impl_;
};

// Starts, feeds and waits for one process.
ProcessResult run_process(const ProcessSpec& launch, int timeout_ms);

// An absolute path of this build as the running platform names it (a Unix
// path becomes a Z: path under Windows).
std::string native_program_path(std::string path);

}  // namespace rared::e2e
