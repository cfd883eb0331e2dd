// `log -n 50` reads the log from its end: the cost must not grow with the
// file. Times the tail of a 1 MB and a 2 GB log (the big one sparse, so it is
// made in an instant) that end in the same lines, and prints the ratio.
//
// Run: build/bench/bench/log_tail_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cli/log.h"
#include "platform/files.h"

namespace {
namespace fs = std::filesystem;

constexpr std::uint64_t kSmall = 1ull << 20;
constexpr std::uint64_t kLarge = 2ull << 30;

std::string lines(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) {
    text += "2026-12-16T15:00:00.000Z INFO  fence.changed id=" + std::to_string(i) + " rect=10,20,300,200\n";
  }
  return text;
}

const std::string& end_lines() {
  static const std::string text = lines(64 * 1024);
  return text;
}

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "rared-log-tail-bench";
  return dir;
}

// A log of `size` bytes ending in end_lines(); everything before it is real
// lines for the small file and a hole (sparse zeros) for the large one.
fs::path make_log(std::uint64_t size, bool sparse) {
  fs::create_directories(folder());
  const fs::path path = folder() / ("rariverid-" + std::to_string(size) + ".log");
  const std::uint64_t head = size - end_lines().size();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!sparse) {
      const std::string body = lines(static_cast<std::size_t>(head));
      out.write(body.data(), static_cast<std::streamsize>(head));
    }
  }
  if (sparse) fs::resize_file(path, head);
  std::ofstream(path, std::ios::binary | std::ios::app)
      .write(end_lines().data(), static_cast<std::streamsize>(end_lines().size()));
  return path;
}

void tail_of(benchmark::State& state, const fs::path& path) {
  for (auto _ : state) {
    auto file = rared::platform::FileReader::open(path);
    if (!file) {
      state.SkipWithError("cannot open the log");
      return;
    }
    auto tail = rared::cli::read_log_tail(*file, 50);
    if (!tail) {
      state.SkipWithError(tail.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(tail->text.data());
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        ns_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  const fs::path small = make_log(kSmall, false);
  const fs::path large = make_log(kLarge, true);
  benchmark::RegisterBenchmark("log_tail_50/1MB", [small](benchmark::State& s) { tail_of(s, small); });
  benchmark::RegisterBenchmark("log_tail_50/2GB", [large](benchmark::State& s) { tail_of(s, large); });

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double a = reporter.time("log_tail_50/1MB");
  const double b = reporter.time("log_tail_50/2GB");
  if (a > 0 && b > 0) std::printf("ratio 2GB / 1MB: %.3f (goal <= 1.2)\n", b / a);
  std::error_code ec;
  fs::remove_all(folder(), ec);
  return 0;
}
