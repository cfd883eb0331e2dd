/*
 * Names threads and lists the names of the current process's threads, with one Windows and one
 * POSIX branch in each function. On Windows the setter and the lister each resolve their kernel32
 * entry point once, in a function-local static. When the entry point is absent they do nothing or
 * return nullopt. start_detached_thread wraps the body so that the new thread names itself before
 * running it, and it turns the exceptions std::thread can raise into a failed Status.
 */
#include "platform/thread.h"

#include <new>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>

#include "platform/native.h"
#else
#include <pthread.h>

#include <filesystem>
#include <fstream>
#endif

namespace rared::platform {

#ifdef _WIN32
namespace {

// The thread descriptions exist from Windows 10 1607 on; their functions are
// looked up so that the program still starts on older systems (nullptr there).
template <class Function>
Function kernel32_function(const char* name) {
  // GetModuleHandleW only looks up a module that is already loaded and adds no reference, so
  // nothing has to be released afterwards.
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return nullptr;
  // The cast through void* turns GetProcAddress's generic function pointer into the requested
  // signature; a missing export gives nullptr, which both callers test.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(kernel, name)));
}

}  // namespace
#endif

void set_current_thread_name(std::string_view name) {
#ifdef _WIN32
  // The static is initialised on the first call only, even when several threads make that call at
  // once.
  static const auto set_description = kernel32_function<HRESULT(WINAPI*)(HANDLE, PCWSTR)>("SetThreadDescription");
  if (set_description == nullptr) return;
  set_description(::GetCurrentThread(), wide(name).c_str());
#else
  // Linux allows 15 bytes plus the terminating NUL.
  const std::string text(name.substr(0, 15));
  ::pthread_setname_np(::pthread_self(), text.c_str());
#endif
}

Status<OsError> start_detached_thread(std::string name, std::function<void()> body) {
  try {
    // Name and body are moved into the closure, so the new thread owns them. The naming happens
    // inside the new thread because set_current_thread_name names only the calling thread.
    std::thread thread([name = std::move(name), body = std::move(body)] {
      set_current_thread_name(name);
      body();
    });
    // Detaching before the std::thread object is destroyed keeps its destructor from calling
    // std::terminate.
    thread.detach();
  } catch (const std::system_error& e) {
#ifdef _WIN32
    // The thread library reports C library error numbers here, not Windows ones.
    return fail(OsError{e.code().value(), e.code().message()});
#else
    return fail(OsError::from_code(e.code().value()));
#endif
  } catch (const std::bad_alloc&) {
    return fail(OsError::plain("out of memory"));
  }
  return Unit{};
}

std::optional<std::vector<std::string>> current_thread_names() {
#ifdef _WIN32
  static const auto get_description = kernel32_function<HRESULT(WINAPI*)(HANDLE, PWSTR*)>("GetThreadDescription");
  if (get_description == nullptr) return std::nullopt;
  // A thread snapshot covers the threads of every process, so the loop below keeps only entries
  // owned by this process.
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  const OwnedHandle owned_snapshot(snapshot);
  std::vector<std::string> names;
  const DWORD self = ::GetCurrentProcessId();
  THREADENTRY32 entry{};
  // Thread32First needs dwSize set before the first call.
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != self) continue;
    HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    // A thread that has ended since the snapshot, or that cannot be opened, is skipped rather than
    // failing the whole list.
    if (thread == nullptr) continue;
    const OwnedHandle owned_thread(thread);
    PWSTR text = nullptr;
    // The description buffer is allocated by the system and freed with LocalFree only after it has
    // been converted.
    if (SUCCEEDED(get_description(thread, &text)) && text != nullptr) {
      names.push_back(narrow(text, true));
      ::LocalFree(text);
    }
  }
  return names;
#else
  std::error_code ec;
  // The error_code overloads keep a missing /proc from throwing; each entry of /proc/self/task is
  // one thread of this process.
  std::filesystem::directory_iterator tasks("/proc/self/task", ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (; tasks != std::filesystem::directory_iterator(); tasks.increment(ec)) {
    std::ifstream comm(tasks->path() / "comm");
    std::string name;
    // A comm file that cannot be read yields no line and is skipped.
    if (std::getline(comm, name)) names.push_back(std::move(name));
  }
  return names;
#endif
}

}  // namespace rared::platform
