#pragma once
// What the files, pipes and standard streams of this layer share: a system
// handle that closes itself, the read and write loops over such handles and,
// on Windows, the conversions between UTF-8 and the system's wide text. Meant
// for the platform layer's own files; files.h and pipe.h include it only for
// their handle members.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

#ifdef _WIN32
using NativeHandle = void*;  // a HANDLE
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int;  // a file descriptor
inline constexpr NativeHandle kNoHandle = -1;
#endif

// Owns one handle: move-only, closed on destruction.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(NativeHandle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  ~OwnedHandle() { close(); }

  NativeHandle get() const { return handle_; }
  // Closes the handle now; idempotent.
  void close();

 private:
  NativeHandle handle_ = kNoHandle;
};

// The plain error of a write that took nothing.
inline constexpr std::string_view kWriteZeroMessage = "failed to write whole buffer";

// Writes every byte, advancing by what each write took; interrupted calls are
// retried. A write that takes nothing fails with kWriteZeroMessage. A closed
// reader (broken pipe) is an error value, never a signal.
Status<OsError> write_all_to(NativeHandle handle, std::string_view bytes);

// Reads up to `size` bytes; 0 at the end. Interrupted calls are retried.
Result<std::size_t, OsError> read_some_from(NativeHandle handle, char* buffer, std::size_t size);

// read_some_from for input that is read until it ends: a pipe whose writing
// end has gone (Windows reports that as an error) has simply ended.
Result<std::size_t, OsError> read_input_from(NativeHandle handle, char* buffer, std::size_t size);

// Appends what read_input_from gives to `out` until the end of the input.
Status<OsError> append_input(NativeHandle handle, std::string& out);

#ifdef _WIN32
// UTF-8 -> the system's wide text; invalid sequences become U+FFFD, or with
// `generalized` an encoded surrogate becomes that unit.
std::wstring wide(std::string_view utf8, bool generalized = false);
// Wide text -> UTF-8, as utf16_to_utf8.
std::string narrow(std::wstring_view units, bool lossy, bool* ok = nullptr);
#endif

}  // namespace rared::platform
