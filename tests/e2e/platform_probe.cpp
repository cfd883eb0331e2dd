// A small program around the platform layer, run as a child process by the
// end-to-end tests: what a real process sees of its arguments, environment
// and standard streams.
//
//   platform_probe args A B ...    each argument after "args", hex, one per line
//   platform_probe env NAME        not_set | not_unicode | value:HEX
//   platform_probe echo            standard input back on standard output, unchanged
//   platform_probe lines N         N lines "line I", 20 ms apart; a failed
//                                  write ends with status 5 and the error on stderr
//   platform_probe terminal        "terminal" or "not a terminal"
//   platform_probe writes HEX ...  each argument's bytes (hex) as a write of its own

#include <chrono>
#include <string>
#include <thread>

#include "platform/console.h"
#include "platform/env.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

using namespace rared::platform;

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void out(const std::string& text) { (void)write_stdout(text); }

std::string unhex(std::string_view digits) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = command_line_args(argc, argv);
  const std::string command = args.size() > 1 ? args[1] : "";
  if (command == "args") {
    for (std::size_t i = 2; i < args.size(); ++i) out(hex(args[i]) + "\n");
  } else if (command == "env" && args.size() == 3) {
    const EnvValue v = get_env(args[2]);
    switch (v.state) {
      case EnvValue::State::not_set:
        out("not_set\n");
        break;
      case EnvValue::State::not_unicode:
        out("not_unicode\n");
        break;
      case EnvValue::State::value:
        out("value:" + hex(v.value) + "\n");
        break;
    }
  } else if (command == "echo") {
    auto input = read_stdin();
    if (!input.ok()) {
      (void)write_stderr("stdin: " + input.error().to_string() + "\n");
      exit_process(5);
    }
    out(*input);
  } else if (command == "lines" && args.size() == 3) {
    const int n = std::stoi(args[2]);
    for (int i = 1; i <= n; ++i) {
      if (auto w = write_stdout("line " + std::to_string(i) + "\n"); !w.ok()) {
        (void)write_stderr("stdout: " + w.error().to_string() + "\n");
        exit_process(5);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } else if (command == "writes") {
    for (std::size_t i = 2; i < args.size(); ++i) out(unhex(args[i]));
  } else if (command == "terminal") {
    out(stdout_is_terminal() ? "terminal\n" : "not a terminal\n");
  } else {
    (void)write_stderr("usage: platform_probe args|env|echo|lines|terminal|writes ...\n");
    exit_process(2);
  }
  exit_process(0);
}
