#pragma once
// Files and folders. Paths are std::filesystem::path: wide on Windows, bytes
// on POSIX. A path that holds a NUL character names no file: everything here
// treats it as a path whose metadata cannot be read (tests answer false,
// opens fail with the system's "not found" error). On Windows every file is opened shared for reading, writing and
// deletion so that the application can keep writing (or rotate) a file we are
// reading; on POSIX an ordinary open behaves that way already.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native.h"
#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

// A file open for reading. Move-only; the destructor closes it.
class FileReader {
 public:
  // Opens whatever the path leads to for reading, as the system allows: a
  // FIFO's open waits for a writer, as it does for any reader of one; a
  // folder opens on POSIX (its reads fail) but not on Windows.
  static Result<FileReader, OsError> open(const std::filesystem::path& path);

  // The current size of the open file.
  Result<std::uint64_t, OsError> size() const;
  // Moves the read position to `offset` bytes from the start.
  Status<OsError> seek(std::uint64_t offset);
  // Reads up to `size` bytes at the read position; 0 at the end of the file.
  Result<std::size_t, OsError> read_some(char* buffer, std::size_t size);
  // Reads from the read position to the end of the file (which may be past
  // the size seen earlier when the file grows meanwhile).
  Result<std::string, OsError> read_to_end();

 private:
  explicit FileReader(NativeHandle handle) : handle_(handle) {}
  OwnedHandle handle_;
};

// The whole content of a file, as bytes: read to its end, which may never
// come for a device or a pipe.
Result<std::string, OsError> read_file(const std::filesystem::path& path);

// Standard input read to its end, as bytes (no text-mode translation). A
// Windows console is read as UTF-16 and given as UTF-8 (ConsoleInputDecoder).
Result<std::string, OsError> read_stdin();

// The size of the file a path leads to, following symbolic links.
Result<std::uint64_t, OsError> get_file_size(const std::filesystem::path& path);

// Whether the metadata of `path` can be read (following symbolic links) and
// it leads to something that is not a folder / that is a folder. A path whose
// metadata cannot be read is neither. On Windows the metadata comes through
// the same open that reading uses, so what tests as a file can be opened.
bool is_file(const std::filesystem::path& path);
bool is_dir(const std::filesystem::path& path);

// The names of a folder's entries in the order the system gives them, without
// "." and "..". Fails only when the folder cannot be opened; an error later in
// the listing ends it with the names read so far.
Result<std::vector<std::filesystem::path>, OsError> list_dir(const std::filesystem::path& dir);

// Makes a path absolute against the current folder, resolving "." and ".."
// lexically (Windows: GetFullPathNameW). An empty path fails.
Result<std::filesystem::path, OsError> absolute_path(const std::filesystem::path& path);

// Path <-> UTF-8 text. path_from_utf8 takes UTF-8 (invalid sequences become
// U+FFFD on Windows; kept as bytes on POSIX). path_to_utf8 gives the text form
// with U+FFFD for what has none; path_to_utf8_exact gives nullopt instead.
std::filesystem::path path_from_utf8(std::string_view text);
std::string path_to_utf8(const std::filesystem::path& path);
std::optional<std::string> path_to_utf8_exact(const std::filesystem::path& path);

}  // namespace rared::platform
