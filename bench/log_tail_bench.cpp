// `log -n 50` must read the whole log once (to check that it is UTF-8
// throughout) and so cannot beat reading the file; its cost should stay close
// to that of `cat` on the same file, and its memory must not grow with the
// file. Times, on one generated log of ordinary lines:
//   cat          a plain read of the whole file in the same chunk size;
//   log_tail_50  finding and printing the last 50 lines (to a sink);
//   log_whole    `log -n 0`: the check, with the whole file held for printing.
// It then prints the ratio of the tail to `cat` and the process's peak
// resident memory up to the end of the tail's runs, which must stay far below
// the size of the file (log_whole, run last, holds the file).
//
// The log is 512 MiB unless RARED_LOG_BENCH_MB says otherwise (2048 for the
// 2 GB case); it is written to the temporary folder and removed at the end.
//
// POSIX only (peak memory from getrusage); built with scripts/build.sh bench.
// Run: build/bench/bench/log_tail_bench

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/commands/log.h"
#include "platform/files.h"

namespace {
namespace fs = std::filesystem;

std::uint64_t log_size() {
  const char* mb = std::getenv("RARED_LOG_BENCH_MB");
  const std::uint64_t n = mb != nullptr ? std::strtoull(mb, nullptr, 10) : 0;
  return (n > 0 ? n : 512) << 20;
}

fs::path folder() {
  static const fs::path dir = fs::temp_directory_path() / "rared-log-tail-bench";
  return dir;
}

// A log of about `size` bytes of lines like the application's, with a
// non-ASCII character now and then; written in pieces so that making it
// does not take the memory the benchmark is about.
fs::path make_log(std::uint64_t size) {
  fs::create_directories(folder());
  const fs::path path = folder() / "rariverid.log";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string piece;
  std::uint64_t written = 0;
  for (std::uint64_t i = 0; written < size; ++i) {
    piece += "2026-12-16T15:00:00.000Z INFO  fence.changed id=" + std::to_string(i) +
             " title=B\xC3\xBCro rect=10,20,300,200\n";
    if (piece.size() >= (1u << 20)) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      written += piece.size();
      piece.clear();
    }
  }
  return path;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void cat(benchmark::State& state, const fs::path& path) {
  std::vector<char> buffer(rared::cli::log_read_chunk);
  for (auto _ : state) {
    auto file = rared::platform::FileReader::open(path);
    if (!file) {
      state.SkipWithError("cannot open the log");
      return;
    }
    std::uint64_t total = 0;
    for (;;) {
      auto n = file->read_some(buffer.data(), buffer.size());
      if (!n || *n == 0) break;
      total += *n;
    }
    benchmark::DoNotOptimize(total);
  }
}

void log_tail(benchmark::State& state, const fs::path& path, std::uint64_t lines) {
  for (auto _ : state) {
    auto file = rared::platform::FileReader::open(path);
    if (!file) {
      state.SkipWithError("cannot open the log");
      return;
    }
    auto tail = rared::cli::read_log_tail(
        [&file](char* buffer, std::size_t size) { return file->read_some(buffer, size); }, lines);
    if (!tail) {
      state.SkipWithError(tail.error().c_str());
      return;
    }
    const std::uint64_t printed = tail->text().size();
    benchmark::DoNotOptimize(printed);
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        ns_[run.benchmark_name()] = run.GetAdjustedRealTime();
        rss_mb_[run.benchmark_name()] = peak_rss_mb();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }
  // The process's peak resident memory when the runs of `name` had ended.
  double peak_after(const std::string& name) const {
    auto it = rss_mb_.find(name);
    return it == rss_mb_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> ns_;
  std::map<std::string, double> rss_mb_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t size = log_size();
  const fs::path log = make_log(size);
  const double rss_before = peak_rss_mb();
  benchmark::RegisterBenchmark("cat", [log](benchmark::State& s) { cat(s, log); })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("log_tail_50", [log](benchmark::State& s) {
    log_tail(s, log, 50);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("log_whole", [log](benchmark::State& s) {
    log_tail(s, log, 0);
  })->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double cat_ns = reporter.time("cat");
  const double tail_ns = reporter.time("log_tail_50");
  std::printf("log file: %.0f MiB\n", static_cast<double>(size) / (1 << 20));
  if (cat_ns > 0 && tail_ns > 0) std::printf("ratio log_tail_50 / cat: %.2f\n", tail_ns / cat_ns);
  std::printf("peak resident memory: %.1f MiB before the runs, %.1f MiB after log_tail_50\n", rss_before,
              reporter.peak_after("log_tail_50"));
  std::error_code ec;
  fs::remove_all(folder(), ec);
  return 0;
}
