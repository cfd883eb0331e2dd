/*
 * Reading, writing and closing of system handles for both platforms, over which files, pipes and
 * the standard streams run. append_input repeats read_input_from until it returns 0, and
 * read_input_from is read_some_from with a Windows broken pipe mapped to that 0. write_all_to
 * loops until every byte is taken. On Windows, sizes are cut to what one call accepts, and
 * wide/narrow move text between UTF-8 and UTF-16.
 */
#include "platform/native.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/text.h"
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace rared::platform {

Status<OsError> append_input(NativeHandle handle, std::string& out) {
  // A 64 KiB stack buffer, appended after each read: a 200000-byte file takes four reads with
  // data, then one that returns 0.
  char buffer[65536];
  for (;;) {
    auto n = read_input_from(handle, buffer, sizeof buffer);
    RARED_TRY(n);
    if (*n == 0) return Unit{};
    out.append(buffer, *n);
  }
}

#ifdef _WIN32

namespace {

// One call moves at most this much: the sizes the system takes are 32 bits.
DWORD chunk(std::size_t size) { return size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size); }

}  // namespace

void OwnedHandle::close() {
  // std::exchange stores kNoHandle before closing, so a second close, or the destructor after an
  // explicit close, does nothing.
  if (handle_ != kNoHandle) ::CloseHandle(std::exchange(handle_, kNoHandle));
}

Status<OsError> write_all_to(NativeHandle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // A buffer longer than 0x40000000 bytes is sent over several passes, each removing only what
    // the call actually wrote.
    if (!::WriteFile(handle, bytes.data(), chunk(bytes.size()), &written, nullptr)) return fail(OsError::last());
    if (written == 0) return fail(OsError::plain(std::string(kWriteZeroMessage)));
    bytes.remove_prefix(written);
  }
  return Unit{};
}

Result<std::size_t, OsError> read_some_from(NativeHandle handle, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!::ReadFile(handle, buffer, chunk(size), &got, nullptr)) return fail(OsError::last());
  return static_cast<std::size_t>(got);
}

Result<std::size_t, OsError> read_input_from(NativeHandle handle, char* buffer, std::size_t size) {
  auto got = read_some_from(handle, buffer, size);
  // Only a broken pipe becomes the end of input; every other error passes through unchanged.
  if (!got && got.error().code == ERROR_BROKEN_PIPE) return std::size_t{0};
  return got;
}

std::wstring wide(std::string_view utf8, bool generalized) {
  // Both wchar_t and char16_t are 16 bits on Windows, so each unit copies over unchanged.
  const std::u16string units = generalized ? generalized_utf8_to_utf16(utf8) : utf8_to_utf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view units, bool lossy, bool* ok) {
  return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(units.data()), units.size()), lossy, ok);
}

#else  // POSIX

void OwnedHandle::close() {
  if (handle_ != kNoHandle) ::close(std::exchange(handle_, kNoHandle));
}

Status<OsError> write_all_to(NativeHandle handle, std::string_view bytes) {
  ignore_broken_pipe_signal();
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle, bytes.data(), bytes.size());
    if (n < 0) {
      // An interrupted write is retried with the same remaining bytes.
      if (errno == EINTR) continue;
      return fail(OsError::last());
    }
    if (n == 0) return fail(OsError::plain(std::string(kWriteZeroMessage)));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

Result<std::size_t, OsError> read_some_from(NativeHandle handle, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(handle, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return fail(OsError::last());
  }
}

// Nothing on POSIX reports the end of a pipe as an error.
Result<std::size_t, OsError> read_input_from(NativeHandle handle, char* buffer, std::size_t size) {
  return read_some_from(handle, buffer, size);
}

#endif

}  // namespace rared::platform
