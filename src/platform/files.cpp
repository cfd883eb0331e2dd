#include "platform/files.h"

#include <system_error>
#include <utility>

#include "platform/console.h"
#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace rared::platform {

namespace fs = std::filesystem;

namespace {

// The system takes paths as NUL-terminated strings: one with a NUL inside
// would name a shorter path, another file. Such a path names no file, so every
// function here that tests or opens a path treats it as one whose metadata
// cannot be read, on every platform.
bool has_nul(const fs::path& path) { return path.native().find(fs::path::value_type{}) != fs::path::string_type::npos; }

OsError no_such_file() {
#ifdef _WIN32
  return OsError::from_code(ERROR_FILE_NOT_FOUND);
#else
  return OsError::from_code(ENOENT);
#endif
}

}  // namespace

Result<std::string, OsError> FileReader::read_to_end() {
  std::string out;
  // Start from what is left of the file; it may grow while we read.
  if (auto total = size(); total.ok()) {
#ifdef _WIN32
    LARGE_INTEGER zero{}, pos{};
    if (::SetFilePointerEx(handle_.get(), zero, &pos, FILE_CURRENT) &&
        static_cast<std::uint64_t>(pos.QuadPart) < *total) {
      out.reserve(static_cast<std::size_t>(*total - static_cast<std::uint64_t>(pos.QuadPart)));
    }
#else
    const off_t pos = ::lseek(handle_.get(), 0, SEEK_CUR);
    if (pos >= 0 && static_cast<std::uint64_t>(pos) < *total) {
      out.reserve(static_cast<std::size_t>(*total - static_cast<std::uint64_t>(pos)));
    }
#endif
  }
  RARED_TRY(append_input(handle_.get(), out));
  return out;
}

Result<std::size_t, OsError> FileReader::read_some(char* buffer, std::size_t size) {
  return read_input_from(handle_.get(), buffer, size);
}

Result<std::string, OsError> read_file(const fs::path& path) {
  auto file = FileReader::open(path);
  RARED_TRY(file);
  return file->read_to_end();
}

Result<std::vector<fs::path>, OsError> list_dir(const fs::path& dir) {
  if (has_nul(dir)) return fail(no_such_file());
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return fail(OsError{ec.value(), ec.message()});
  std::vector<fs::path> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    names.push_back(it->path().filename());
  }
  // An error in the middle ends the listing with the names read so far.
  return names;
}

#ifdef _WIN32

Result<FileReader, OsError> FileReader::open(const fs::path& path) {
  if (has_nul(path)) return fail(no_such_file());
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(OsError::last());
  return FileReader(h);
}

Result<std::uint64_t, OsError> FileReader::size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_.get(), &size)) return fail(OsError::last());
  return static_cast<std::uint64_t>(size.QuadPart);
}

Status<OsError> FileReader::seek(std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(handle_.get(), to, nullptr, FILE_BEGIN)) return fail(OsError::last());
  return Unit{};
}

Result<std::string, OsError> read_stdin() {
  HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return std::string();
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode)) {
    // Byte reads of a console give its input code page, which cannot hold
    // every character typed; the wide read can.
    ConsoleInputDecoder input;
    wchar_t buffer[4096];
    for (;;) {
      DWORD got = 0;
      if (!::ReadConsoleW(h, buffer, sizeof buffer / sizeof buffer[0], &got, nullptr)) return fail(OsError::last());
      if (got == 0) break;
      if (!input.add(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), got))) break;
    }
    return input.finish();
  }
  std::string out;
  RARED_TRY(append_input(h, out));
  return out;
}

namespace {

// The metadata of what `path` leads to. It is read through an open of the
// path, the same system call that reads the file, so both agree on what a
// path names (a verbatim "\\?\" path, a trailing separator) and symbolic
// links are followed to their target; the metadata of a link itself would not
// tell whether it leads anywhere. Backup semantics let folders open too.
Result<BY_HANDLE_FILE_INFORMATION, OsError> metadata(const fs::path& path) {
  if (has_nul(path)) return fail(no_such_file());
  HANDLE h = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return fail(OsError::last());
  const OwnedHandle owned(h);
  BY_HANDLE_FILE_INFORMATION info{};
  // The error is taken before the handle closes, which would replace it.
  if (!::GetFileInformationByHandle(h, &info)) return fail(OsError::last());
  return info;
}

}  // namespace

Result<std::uint64_t, OsError> get_file_size(const fs::path& path) {
  auto info = metadata(path);
  RARED_TRY(info);
  return (static_cast<std::uint64_t>(info->nFileSizeHigh) << 32) | info->nFileSizeLow;
}

bool is_file(const fs::path& path) {
  auto info = metadata(path);
  return info.ok() && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool is_dir(const fs::path& path) {
  auto info = metadata(path);
  return info.ok() && (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Result<fs::path, OsError> absolute_path(const fs::path& path) {
  if (path.empty()) return fail(OsError::from_code(ERROR_INVALID_NAME));
  std::wstring out(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(out.size()), out.data(), nullptr);
    if (n == 0) return fail(OsError::last());
    if (n < out.size()) {
      out.resize(n);
      return fs::path(std::move(out));
    }
    out.resize(n);
  }
}

fs::path path_from_utf8(std::string_view text) { return fs::path(wide(text)); }

std::string path_to_utf8(const fs::path& path) { return narrow(path.native(), true); }

std::optional<std::string> path_to_utf8_exact(const fs::path& path) {
  bool ok = true;
  std::string text = narrow(path.native(), true, &ok);
  if (!ok) return std::nullopt;
  return text;
}

#else  // POSIX

Result<FileReader, OsError> FileReader::open(const fs::path& path) {
  if (has_nul(path)) return fail(no_such_file());
  // A blocking open: one that did not wait for a FIFO's writer would find no
  // writer yet and read an empty input.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(OsError::last());
  return FileReader(fd);
}

Result<std::uint64_t, OsError> FileReader::size() const {
  struct stat st {};
  if (::fstat(handle_.get(), &st) != 0) return fail(OsError::last());
  return static_cast<std::uint64_t>(st.st_size);
}

Status<OsError> FileReader::seek(std::uint64_t offset) {
  if (::lseek(handle_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) return fail(OsError::last());
  return Unit{};
}

Result<std::string, OsError> read_stdin() {
  std::string out;
  RARED_TRY(append_input(STDIN_FILENO, out));
  return out;
}

namespace {

// The metadata of what `path` leads to, symbolic links followed.
Result<struct stat, OsError> metadata(const fs::path& path) {
  if (has_nul(path)) return fail(no_such_file());
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(OsError::last());
  return st;
}

}  // namespace

Result<std::uint64_t, OsError> get_file_size(const fs::path& path) {
  auto st = metadata(path);
  RARED_TRY(st);
  return static_cast<std::uint64_t>(st->st_size);
}

bool is_file(const fs::path& path) {
  auto st = metadata(path);
  return st.ok() && !S_ISDIR(st->st_mode);
}

bool is_dir(const fs::path& path) {
  auto st = metadata(path);
  return st.ok() && S_ISDIR(st->st_mode);
}

Result<fs::path, OsError> absolute_path(const fs::path& path) {
  if (path.empty()) return fail(OsError::from_code(ENOENT));
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  if (ec) return fail(OsError{ec.value(), os_error_text(ec.value())});
  abs = abs.lexically_normal();
  // "/a/b/." normalises to "/a/b/": drop the trailing separator.
  if (abs.has_relative_path() && !abs.has_filename()) abs = abs.parent_path();
  return abs;
}

fs::path path_from_utf8(std::string_view text) { return fs::path(std::string(text)); }

std::string path_to_utf8(const fs::path& path) {
  const std::string& native = path.native();
  if (is_valid_utf8(native)) return native;
  return utf16_to_utf8(utf8_to_utf16(native), true);
}

std::optional<std::string> path_to_utf8_exact(const fs::path& path) {
  if (!is_valid_utf8(path.native())) return std::nullopt;
  return path.native();
}

#endif

}  // namespace rared::platform
