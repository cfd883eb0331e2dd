/*
 * Implements the platform-independent part of Process on top of the per-platform Impl: waiting for
 * a given output line, waiting for exit with a kill on time-out, and shutting down the stream
 * threads. Each read of the captured text takes Impl's mutex, because the reader threads append to
 * it at the same time.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "child_process_impl.h"
#include "platform/system.h"

namespace rared::e2e {

Process::Process() = default;
Process::Process(Process&&) noexcept = default;
Process& Process::operator=(Process&&) noexcept = default;
// The streams are joined after the kill, so no stream thread outlives the Impl it writes into.
Process::~Process() {
  if (impl_) {
    if (impl_->running()) impl_->terminate();
    impl_->join_streams();
  }
}

bool Process::wait_for_output_line(std::string_view line, int timeout_ms) {
  const auto has_line = [&] {
    std::size_t start = 0;
    // Every complete line is scanned from the start on each check, so a line that arrived before
    // the call is found too; a trailing \r is dropped for CRLF output.
    for (std::size_t nl; (nl = impl_->out.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string_view got(impl_->out.data() + start, nl - start);
      if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
      if (got == line) return true;
    }
    return false;
  };
  std::unique_lock lock(impl_->mutex);
  // The wait also ends once standard output is closed, since no further line can arrive.
  impl_->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return has_line() || impl_->out_closed; });
  return has_line();
}

ProcessResult Process::wait(int timeout_ms) {
  ProcessResult r;
  auto code = impl_->wait_exit(timeout_ms);
  if (!code) {
    r.timed_out = true;
    impl_->terminate();
    // After the kill, a second wait of up to 10 seconds collects the status; if it still has none,
    // the exit code stays -1.
    code = impl_->wait_exit(10000);
  }
  r.exit_code = code.value_or(-1);
  impl_->join_streams();
  std::lock_guard lock(impl_->mutex);
  r.out = impl_->out;
  r.err = impl_->err;
  return r;
}

void Process::stop_reading_output() {
  std::lock_guard lock(impl_->mutex);
  impl_->stop_reading_out = true;
}

void Process::kill() {
  if (impl_ && impl_->running()) impl_->terminate();
}

ProcessResult run_process(const ProcessSpec& launch, int timeout_ms) {
  auto p = Process::start(launch);
  if (!p.ok()) {
    ProcessResult r;
    r.err = "cannot start " + launch.program + ": " + p.error();
    return r;
  }
  return p->wait(timeout_ms);
}

std::string native_program_path(std::string path) {
  // For example /tmp/tool becomes Z:\tmp\tool; relative paths and Unix runs keep the path
  // unchanged.
  if (platform::kIsWindows && !path.empty() && path.front() == '/') {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    path = "Z:" + path;
  }
  return path;
}

}  // namespace rared::e2e
