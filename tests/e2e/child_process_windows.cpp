/*
 * Windows implementation of starting and watching a child. The environment is rebuilt from the
 * parent's with case-insensitive names, the arguments are quoted into one command line, and
 * CreateProcessW gets anonymous pipes as its standard handles. As on POSIX, one thread each drains
 * standard output and standard error into Impl and one writes standard input. The exit code is
 * cached in Native once WaitForSingleObject reports that the process has ended. Process creation
 * runs under a global mutex.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>

#include "platform/system.h"
#include "platform/text.h"
#include "child_process_impl.h"

namespace rared::e2e {

namespace {

std::wstring wide(std::string_view utf8) {
  // The UTF-16 units are copied one by one into wchar_t, which is 16 bits on Windows.
  const std::u16string u = platform::generalized_utf8_to_utf16(utf8);
  return std::wstring(u.begin(), u.end());
}

// Quotes one argument so that the child's C runtime reads it back unchanged.
std::wstring quote(const std::wstring& arg) {
  // An argument without space, tab, newline, vertical tab or quote is passed bare; an empty one
  // still gets quotes so that it is not lost.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  // Backslashes are counted rather than copied, because their meaning depends on the character
  // that follows them.
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes before a quote are doubled, and one more escapes the quote: a\"b becomes
      // "a\\\"b".
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      // Backslashes followed by any other character are literal and are copied unchanged.
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring upper(std::wstring s) {
  // Used only to build map keys, so that names which differ only in case collide as they do in
  // Windows.
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::string last_error(const char* what) { return std::string(what) + ": " + platform::OsError::last().to_string(); }

// Handles made inheritable for one child must not leak into another child
// started at the same moment.
std::mutex spawn_mutex;

void read_all(HANDLE h, Process::Impl* impl, bool is_out) {
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // A failed read, such as the broken pipe after the child closes its end, or a zero-byte read
    // ends the loop.
    if (!::ReadFile(h, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
    std::lock_guard lock(impl->mutex);
    (is_out ? impl->out : impl->err).append(buffer, got);
    impl->changed.notify_all();
    if (is_out && impl->stop_reading_out) break;
  }
  ::CloseHandle(h);
  std::lock_guard lock(impl->mutex);
  if (is_out) impl->out_closed = true;
  impl->changed.notify_all();
}

}  // namespace

struct Process::Impl::Native {
  HANDLE process = nullptr;
  std::optional<int> status;
  ~Native() {
    if (process) ::CloseHandle(process);
  }
};

Process::Impl::Impl() : native(std::make_unique<Native>()) {}
Process::Impl::~Impl() = default;

bool Process::Impl::running() { return native->process && !wait_exit(0).has_value(); }

void Process::Impl::terminate() {
  // 137 matches what the POSIX side reports for SIGKILL, so a killed child has the same exit code
  // on both platforms.
  if (native->process && !native->status) ::TerminateProcess(native->process, 137);
}

std::optional<int> Process::Impl::wait_exit(int timeout_ms) {
  if (native->status) return native->status;
  // Any result other than signalled, whether a time-out or a failed wait, is reported as still
  // running.
  if (::WaitForSingleObject(native->process, static_cast<DWORD>(timeout_ms)) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(native->process, &code);
  native->status = static_cast<int>(code);
  return native->status;
}

Result<Process> Process::start(const ProcessSpec& launch) {
  // The environment: this process's, with the changes applied (names compare
  // without regard to case, as Windows does).
  std::map<std::wstring, std::wstring> env;  // upper-case name -> "Name=value"
  if (wchar_t* block = ::GetEnvironmentStringsW()) {
    for (const wchar_t* e = block; *e; e += std::wcslen(e) + 1) {
      const std::wstring kv = e;
      // The search for '=' starts at index 1 because Windows keeps hidden entries whose names
      // begin with '=', such as per-drive current directories.
      const auto eq = kv.find(L'=', 1);
      // The stored entry keeps the name's original spelling; only the key is upper-cased.
      if (eq != std::wstring::npos) env[upper(kv.substr(0, eq))] = kv;
    }
    ::FreeEnvironmentStringsW(block);
  }
  for (const EnvChange& c : launch.env) {
    const std::wstring name = wide(c.name);
    if (c.value) {
      // Setting a name replaces an entry of that name in any case, with the caller's spelling.
      env[upper(name)] = name + L"=" + wide(*c.value);
    } else {
      env.erase(upper(name));
    }
  }
  std::wstring env_block;
  for (const auto& [key, kv] : env) {
    env_block += kv;
    env_block += L'\0';
  }
  // The block is a run of NUL-terminated strings ended by one more NUL; the map gives it names
  // sorted case-insensitively.
  env_block += L'\0';

  const std::wstring program = wide(launch.program);
  std::wstring command_line = quote(program);
  for (const std::string& a : launch.args) command_line += L" " + quote(wide(a));

  // Held until the child's ends are closed, because until then the new pipe handles are
  // inheritable and another concurrent CreateProcessW would copy them.
  std::lock_guard spawn_lock(spawn_mutex);
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE in_r, in_w, out_r, out_w, err_r, err_w;
  if (!::CreatePipe(&in_r, &in_w, &sa, 0) || !::CreatePipe(&out_r, &out_w, &sa, 0) ||
      !::CreatePipe(&err_r, &err_w, &sa, 0)) {
    return fail(last_error("CreatePipe"));
  }
  // The parent's ends are made non-inheritable. Otherwise the child would hold the write end of
  // its own standard input, and that stream would never reach end of file.
  for (HANDLE h : {in_w, out_r, err_r}) ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in_r;
  si.hStdOutput = out_w;
  si.hStdError = err_w;
  PROCESS_INFORMATION pi{};
  // Under wine on a loaded machine process creation fails now and then with a
  // transient "internal error"; starting the program is not what a test checks,
  // so a few spaced attempts keep such hiccups out of the results.
  BOOL ok = FALSE;
  std::string error;
  for (int attempt = 0; attempt < 5 && !ok; ++attempt) {
    if (attempt > 0) ::Sleep(250);
    // bInheritHandles is TRUE so that the handles in si reach the child; CreateProcessW may modify
    // the command line, hence the writable data() buffer.
    ok = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                          CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, env_block.data(), nullptr, &si, &pi);
    if (!ok) error = last_error("CreateProcessW");
  }
  // The parent closes the child's ends once the attempts are over, so each reader sees end of file
  // when the child exits.
  for (HANDLE h : {in_r, out_w, err_w}) ::CloseHandle(h);
  if (!ok) {
    for (HANDLE h : {in_w, out_r, err_r}) ::CloseHandle(h);
    return fail(error + " " + launch.program);
  }
  ::CloseHandle(pi.hThread);

  Process p;
  p.impl_ = std::make_unique<Impl>();
  Impl* impl = p.impl_.get();
  impl->native->process = pi.hProcess;
  // With the read end closed at once, the child's writes to standard output fail as on a broken
  // pipe.
  if (launch.stdout_closed) {
    ::CloseHandle(out_r);
    impl->out_closed = true;
  } else {
    impl->out_reader = std::thread(read_all, out_r, impl, true);
  }
  impl->err_reader = std::thread(read_all, err_r, impl, false);
  impl->in_writer = std::thread([h = in_w, data = launch.stdin_data] {
    std::string_view rest = data;
    while (!rest.empty()) {
      DWORD written = 0;
      // WriteFile may write less than requested, so the rest is sent again until all is written or
      // a write fails.
      if (!::WriteFile(h, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) break;
      rest.remove_prefix(written);
    }
    ::CloseHandle(h);
  });
  return p;
}

}  // namespace rared::e2e
