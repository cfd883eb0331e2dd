// The commands that take several requests, run against an in-process stand-in
// for the application on a real pipe:
//   - item move --glob over one items.list reply of 100,000 items;
//   - fence set --all over 1,000 fences (1,001 requests).
// Each is run with the stand-in answering at once and after a 1 ms pause per
// reply (an application that does some work). Reported beside the wall time:
//   tool_cpu_ms  CPU time of the tool's threads (main and pipe workers), i.e.
//                the process's CPU time minus the stand-in's thread;
//   app_cpu_ms   CPU time of the stand-in's thread;
//   tool_share   tool_cpu / wall: how much of the run the tool itself is busy.
// A pure selection benchmark (no pipe) shows the tool's own cost of reading
// the 100,000-item reply and matching the pattern.
//
// POSIX only (thread CPU clocks); built with scripts/build.sh bench.

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "cli/args/command.h"
#include "cli/commands/commands.h"
#include "cli/commands/items.h"
#include "ipc/client.h"
#include "ipc/response.h"
#include "pipe_server.h"

namespace {

using namespace rared;

double thread_cpu_seconds(pthread_t thread) {
  clockid_t clock;
  if (pthread_getcpuclockid(thread, &clock) != 0) return 0;
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string items_reply(int count) {
  std::string line = R"({"ok":true,"result":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    const std::string n = std::to_string(i);
    const char* ext = i % 10 == 0 ? ".pdf" : (i % 10 == 1 ? ".PDF" : ".txt");
    line += R"({"id":"item-)" + n + R"(","name":"Document )" + n + R"(","fileName":"Document )" + n + ext +
            R"(","path":"C:\\Users\\me\\Desktop\\Document )" + n + ext + R"(","kind":"file","ext":")" + ext +
            R"(","fence":"f1","assignedBy":)" + (i % 7 == 0 ? R"("portal")" : R"("user")") + "}";
  }
  return line + "]}\n";
}

std::string fences_reply(int count) {
  std::string line = R"({"ok":true,"result":[)";
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    const std::string n = std::to_string(i);
    line += R"({"id":"fence-)" + n + R"(","title":"Fence )" + n + R"(","rect":{"x":)" + n +
            R"(,"y":0,"w":300,"h":200},"rolledUp":false)" + (i % 10 == 5 ? R"(,"tabHost":"fence-0")" : "") + "}";
  }
  return line + "]}\n";
}

// Serves every connection: one request line, then the canned reply for its
// method after `delay_us`.
class StandIn {
 public:
  explicit StandIn(std::string instance) {
    ctx_.instance = std::move(instance);
    auto server = testing::PipeServer::listen(ipc::pipe_name_for(ctx_));
    if (!server) std::abort();
    server_ = std::move(server).value();
    items_ = items_reply(100000);
    fences_ = fences_reply(1000);
    thread_ = std::thread([this] { serve(); });
  }
  ~StandIn() {
    stop_ = true;
    thread_.detach();  // blocked in accept; the process ends after the benchmarks
  }

  const ipc::RunContext& ctx() const { return ctx_; }
  const std::string& items() const { return items_; }
  double cpu_seconds() { return thread_cpu_seconds(thread_.native_handle()); }
  std::atomic<int> delay_us{0};

 private:
  void serve() {
    while (!stop_) {
      auto conn = server_.accept();
      if (!conn) continue;
      auto line = conn->read_line();
      if (!line) continue;
      if (const int d = delay_us.load(); d > 0) std::this_thread::sleep_for(std::chrono::microseconds(d));
      const std::string& reply = line->find("\"items.list\"") != std::string::npos    ? items_
                                 : line->find("\"fences.list\"") != std::string::npos ? fences_
                                                                                      : small_;
      (void)conn->write(reply);
      conn->close();
    }
  }

  ipc::RunContext ctx_;
  testing::PipeServer server_;
  std::string items_;
  std::string fences_;
  std::string small_ = "{\"ok\":true,\"result\":{\"changed\":true}}\n";
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

StandIn& stand_in() {
  static StandIn app("bench-" + std::to_string(::getpid()));
  return app;
}

template <class Run>
void run_against_stand_in(benchmark::State& state, Run run) {
  StandIn& app = stand_in();
  app.delay_us = static_cast<int>(state.range(0));
  double tool_cpu = 0;
  double app_cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double app0 = app.cpu_seconds();
    const double proc0 = process_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    auto out = run(app.ctx());
    if (!out) state.SkipWithError(out.error().message.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    const double app_used = app.cpu_seconds() - app0;
    app_cpu += app_used;
    tool_cpu += process_cpu_seconds() - proc0 - app_used;
    wall += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(out);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tool_cpu_ms"] = tool_cpu / n * 1e3;
  state.counters["app_cpu_ms"] = app_cpu / n * 1e3;
  state.counters["wall_ms"] = wall / n * 1e3;
  state.counters["tool_share"] = wall > 0 ? tool_cpu / wall : 0;
}

void BM_ItemMoveGlob100k(benchmark::State& state) {
  run_against_stand_in(state, [](const ipc::RunContext& ctx) {
    cli::ItemCmd command{
        cli::ItemCmd::Move{.items = {}, .glob = "*.pdf", .from = std::nullopt, .to = "Docs", .dry_run = false}};
    return cli::run_item_command(ctx, std::move(command));
  });
}
BENCHMARK(BM_ItemMoveGlob100k)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FenceSetAll1000(benchmark::State& state) {
  run_against_stand_in(state, [](const ipc::RunContext& ctx) {
    return cli::run_set_option_on_all_fences(ctx, "opacity", json::Value("solid"));
  });
}
BENCHMARK(BM_FenceSetAll1000)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The tool's own work on the 100,000-item reply without any pipe: read the
// reply line, walk the items, match the pattern, collect the ids.
void BM_GlobSelectionOnly100k(benchmark::State& state) {
  const std::string line = items_reply(100000);
  const std::string_view text(line.data(), line.size() - 1);
  std::size_t selected = 0;
  for (auto _ : state) {
    auto response = cli::glob_selecting_reply_reader("*.pdf", false)(text);
    if (!response || !response->result || !response->result->is_array()) {
      state.SkipWithError("bad reply");
      break;
    }
    selected = response->result->as_array().size();
    benchmark::DoNotOptimize(selected);
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_GlobSelectionOnly100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
