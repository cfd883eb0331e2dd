#pragma once
// Named threads.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

// Gives the calling thread a name that debuggers and system tools show:
// SetThreadDescription (looked up at run time; absent on old systems) on
// Windows, pthread_setname_np on POSIX (cut to the 15 bytes Linux allows).
// Best effort: failures are ignored.
void set_current_thread_name(std::string_view name);

// Starts a detached thread named `name` that runs `body`. The thread is never
// joined; it ends with its body or with the process. Fails with the system's
// error when the thread cannot be started.
Status<OsError> start_detached_thread(std::string name, std::function<void()> body);

// The names of this process's threads, where the system can list them: the
// thread descriptions on Windows (GetThreadDescription, looked up at run
// time), /proc/self/task on Linux. nullopt where it cannot. For diagnostics.
std::optional<std::vector<std::string>> current_thread_names();

}  // namespace rared::platform
