// The log-tail chooser of `log`, against the plain definition: the last N
// lines of the file, where only a line feed ends a line and the file's final
// line feed separates nothing; the whole file must be UTF-8.
//
// Input: one byte for N (0 to 31; 0 means the whole file), one byte for how
// many times the rest repeats to make the file (1 to 256, so files reach past
// the several read chunks after which the chooser cuts down what it keeps),
// then the body. The file lives in memory (memfd).

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "cli/commands/log.h"
#include "fuzz_check.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace rared;

namespace {

constexpr std::size_t kMaxFile = 5 * cli::log_read_chunk;

std::string expected_tail(const std::string& file, std::uint64_t lines) {
  if (lines == 0) return file;
  std::uint64_t found = 0;
  for (std::size_t i = file.size(); i-- > 0;) {
    if (file[i] != '\n' || i + 1 == file.size()) continue;
    if (++found == lines) return file.substr(i + 1);
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint64_t lines = data[0] % 32;
  const std::size_t repeat = static_cast<std::size_t>(data[1]) + 1;
  const std::string_view body = fuzz::as_text(data + 2, size - 2);
  std::string file;
  for (std::size_t i = 0; i < repeat && file.size() + body.size() <= kMaxFile; ++i) file += body;

  static const int fd = memfd_create("log", 0);
  fuzz::check(fd >= 0, "memfd_create");
  fuzz::check(ftruncate(fd, 0) == 0, "ftruncate");
  for (std::size_t done = 0; done < file.size();) {
    const ssize_t n = pwrite(fd, file.data() + done, file.size() - done, static_cast<off_t>(done));
    fuzz::check(n > 0, "pwrite");
    done += static_cast<std::size_t>(n);
  }

  auto reader = platform::FileReader::open("/proc/self/fd/" + std::to_string(fd));
  fuzz::check(reader.ok(), "open the log");
  auto tail = cli::read_log_tail([&](char* buffer, std::size_t n) { return reader->read_some(buffer, n); }, lines);
  if (!platform::is_valid_utf8(file)) {
    fuzz::check(!tail && tail.error() == platform::invalid_utf8_message, "a file that is not UTF-8 is refused",
                tail ? "" : tail.error());
    return 0;
  }
  fuzz::check(tail.ok(), "a UTF-8 file is read", tail.ok() ? "" : tail.error());
  fuzz::check(tail->text() == expected_tail(file, lines), "the tail is the last lines");
  fuzz::check(tail->end() == file.size(), "following goes on at the end of the file");
  return 0;
}
