#include "platform/thread.h"

#include <new>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>

#include "platform/text.h"
#else
#include <pthread.h>

#include <filesystem>
#include <fstream>
#endif

namespace rared::platform {

void set_current_thread_name(std::string_view name) {
#ifdef _WIN32
  // SetThreadDescription exists from Windows 10 1607 on; look it up so the
  // program still starts on older systems.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const SetDescription set_description = [] {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return SetDescription{};
    void* proc = reinterpret_cast<void*>(::GetProcAddress(kernel, "SetThreadDescription"));
    return reinterpret_cast<SetDescription>(proc);
  }();
  if (set_description == nullptr) return;
  const std::u16string wide = utf8_to_utf16(name);
  const std::wstring text(wide.begin(), wide.end());
  set_description(::GetCurrentThread(), text.c_str());
#else
  // Linux allows 15 bytes plus the terminating NUL.
  const std::string text(name.substr(0, 15));
  ::pthread_setname_np(::pthread_self(), text.c_str());
#endif
}

Status<OsError> start_detached_thread(std::string name, std::function<void()> body) {
  try {
    std::thread thread([name = std::move(name), body = std::move(body)] {
      set_current_thread_name(name);
      body();
    });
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
  using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  static const GetDescription get_description = [] {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return GetDescription{};
    void* proc = reinterpret_cast<void*>(::GetProcAddress(kernel, "GetThreadDescription"));
    return reinterpret_cast<GetDescription>(proc);
  }();
  if (get_description == nullptr) return std::nullopt;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  const DWORD self = ::GetCurrentProcessId();
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != self) continue;
    HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    PWSTR text = nullptr;
    if (SUCCEEDED(get_description(thread, &text)) && text != nullptr) {
      names.push_back(utf16_to_utf8(reinterpret_cast<const char16_t*>(text), true));
      ::LocalFree(text);
    }
    ::CloseHandle(thread);
  }
  ::CloseHandle(snapshot);
  return names;
#else
  std::error_code ec;
  std::filesystem::directory_iterator tasks("/proc/self/task", ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  for (; tasks != std::filesystem::directory_iterator(); tasks.increment(ec)) {
    std::ifstream comm(tasks->path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.push_back(std::move(name));
  }
  return names;
#endif
}

}  // namespace rared::platform
