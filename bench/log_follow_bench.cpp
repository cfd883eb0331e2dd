// `log --follow`: how long an appended line takes to reach the output. Each
// iteration appends one line at a random moment of the poll cycle and waits
// until the follow loop has passed it on; the time is the latency (goal:
// within 250 ms; counters show the mean and the worst case).
//
// Run: build/bench/bench/log_follow_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "cli/commands/log.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t bytes = 0;
  bool stop = false;
};

void BM_FollowLatency(benchmark::State& state) {
  const fs::path path = fs::temp_directory_path() / "rared-log-follow-bench.log";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "start\n";
  Seen seen;
  std::thread follower([&] {
    rared::cli::follow_log(path, 6, [&](std::string_view bytes) {
      std::lock_guard<std::mutex> lock(seen.mutex);
      seen.bytes += bytes.size();
      seen.changed.notify_all();
      return !seen.stop;
    });
  });

  std::mt19937 random(7);
  std::uniform_int_distribution<int> offset_ms(0, rared::cli::log_follow_poll_ms);
  const std::string line = "2026-12-16T15:00:00.000Z INFO  item.added id=1\n";
  std::size_t appended = 0;
  double worst = 0, total = 0;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(offset_ms(random)));
    const auto start = Clock::now();
    std::ofstream(path, std::ios::binary | std::ios::app) << line;
    appended += line.size();
    std::unique_lock<std::mutex> lock(seen.mutex);
    seen.changed.wait(lock, [&] { return seen.bytes >= appended; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    worst = std::max(worst, seconds);
    total += seconds;
  }
  state.counters["mean_ms"] = total / static_cast<double>(state.iterations()) * 1000;
  state.counters["worst_ms"] = worst * 1000;

  {
    std::lock_guard<std::mutex> lock(seen.mutex);
    seen.stop = true;
  }
  std::ofstream(path, std::ios::binary | std::ios::app) << line;  // one more pass lets the follower see the stop
  follower.join();
  std::error_code ec;
  fs::remove(path, ec);
}
BENCHMARK(BM_FollowLatency)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
