// The command-line grammar: the input is the argument list, words separated
// by NUL bytes (a NUL cannot occur inside a real argument). Every outcome is
// a parsed command or an early exit whose text and code agree.

#include <string>
#include <vector>

#include "cli/args/grammar.h"
#include "fuzz_check.h"

using namespace rared;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  std::vector<std::string> args;
  if (!input.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t nul = input.find('\0', start);
      args.emplace_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
      if (nul == std::string_view::npos) break;
      start = nul + 1;
    }
  }

  auto outcome = cli::parse_command_line(args);
  if (auto* exit = std::get_if<cli::ParseExit>(&outcome)) {
    fuzz::check(!exit->text.empty() && exit->text.back() == '\n', "an early exit's text ends a line", exit->text);
    const bool help = exit->stream == cli::OutStream::Stdout;
    fuzz::check(exit->exit_code == (help ? 0 : 2), "help exits 0 on stdout, usage errors 2 on stderr", exit->text);
    return 0;
  }
  const std::string described = cli::debug_describe(std::get<cli::Cli>(outcome));
  fuzz::check(!described.empty(), "a parsed command line describes itself");
  return 0;
}
