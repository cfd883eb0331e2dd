/*
 * Starts a child with posix_spawn, with its three standard streams connected to pipes that one
 * thread each feeds or drains into the shared Impl. The parent's environment is copied into a
 * sorted map, the requested changes are applied, and the result goes to the child as envp. The
 * exit status is polled with waitpid and cached in Native::status, so later waits and terminate
 * know the child has already been reaped.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

#include "child_process_impl.h"

extern char** environ;

namespace rared::e2e {

struct Process::Impl::Native {
  pid_t pid = -1;
  std::optional<int> status;
};

Process::Impl::Impl() : native(std::make_unique<Native>()) {}
Process::Impl::~Impl() = default;

// wait_exit(0) polls once without blocking; a pid of -1 means no child was started.
bool Process::Impl::running() { return native->pid > 0 && !wait_exit(0).has_value(); }

void Process::Impl::terminate() {
  if (native->pid > 0 && !native->status) ::kill(native->pid, SIGKILL);
}

std::optional<int> Process::Impl::wait_exit(int timeout_ms) {
  if (native->status) return native->status;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int st = 0;
    const pid_t r = ::waitpid(native->pid, &st, WNOHANG);
    if (r == native->pid) {
      // A child ended by a signal is reported as 128 plus the signal number, e.g. 137 for the
      // SIGKILL that terminate sends.
      native->status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return native->status;
    }
    // Any waitpid error other than an interruption returns -1 without caching it.
    if (r < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // POSIX has no waitpid with a time-out, so the loop polls every 2 ms until the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

namespace {

void read_all(int fd, Process::Impl* impl, bool is_out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::lock_guard lock(impl->mutex);
    (is_out ? impl->out : impl->err).append(buffer, static_cast<std::size_t>(n));
    impl->changed.notify_all();
    // The flag is checked after appending, so the chunk that was just read is kept before the pipe
    // is closed.
    if (is_out && impl->stop_reading_out) break;
  }
  ::close(fd);
  std::lock_guard lock(impl->mutex);
  // out_closed is set under the mutex and announced, which releases a wait_for_output_line that is
  // blocked.
  if (is_out) impl->out_closed = true;
  impl->changed.notify_all();
}

}  // namespace

Result<Process> Process::start(const ProcessSpec& launch) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    const auto eq = kv.find('=');
    // Entries without '=' are dropped; of duplicate names, the last one wins.
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const EnvChange& c : launch.env) {
    if (c.value) {
      env[c.name] = *c.value;
    } else {
      env.erase(c.name);
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> arg_text{launch.program};
  arg_text.insert(arg_text.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (auto& s : arg_text) argv.push_back(s.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  // O_CLOEXEC keeps every pipe end out of the child except the three that dup2 installs, because
  // dup2 clears the flag on the new descriptors.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so program must be a path to the executable.
  const int rc = ::posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The parent closed its copies of the child's ends above, so each reader sees end of file once
  // the child closes its own. On failure, the parent's ends are closed as well.
  if (rc != 0) {
    ::close(in[1]);
    ::close(out[0]);
    ::close(err[0]);
    return fail(std::string("posix_spawn: ") + std::strerror(rc));
  }

  Process p;
  p.impl_ = std::make_unique<Impl>();
  Impl* impl = p.impl_.get();
  impl->native->pid = pid;
  // With the read end closed at once, the child's writes to standard output fail as with a reader
  // that has gone away.
  if (launch.stdout_closed) {
    ::close(out[0]);
    impl->out_closed = true;
  } else {
    impl->out_reader = std::thread(read_all, out[0], impl, true);
  }
  impl->err_reader = std::thread(read_all, err[0], impl, false);
  // stdin_data is captured by value, so the writer does not depend on launch after start returns.
  impl->in_writer = std::thread([fd = in[1], data = launch.stdin_data] {
    // A child that exits without reading makes this fail; that is fine.
    ::signal(SIGPIPE, SIG_IGN);
    std::string_view rest = data;
    while (!rest.empty()) {
      // A pipe write may take only part of the buffer, so the loop writes the rest until all is
      // sent or a write fails.
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
  });
  return p;
}

}  // namespace rared::e2e
