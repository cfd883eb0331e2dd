// Building and freeing the value tree of a large reply: the items.list reply
// of a desktop of 100,000 items (about 44 MB, the shape bench/pipe/stand_in.c
// serves), read with parse_json as `item list` does, timed apart from the
// freeing of the tree.
//
// Run: build/bench/bench/value_tree_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "json/reader.h"

namespace {

// Builds the text once, on the first call, and shares it between both benchmarks. Each record
// matches the item records stand_in.c serves, and the leading %s puts a comma before every record
// but the first.
const std::string& items_reply() {
  static const std::string text = [] {
    std::string out = R"({"ok":true,"result":[)";
    char buf[1024];
    for (unsigned n = 0; n < 100000; ++n) {
      const char* ext = n % 2 ? ".pdf" : ".txt";
      std::snprintf(buf, sizeof buf,
                    "%s{\"id\":\"11111111-0000-4000-8000-%012x\",\"name\":\"file %u\",\"fileName\":\"file %u%s\","
                    "\"path\":\"C:\\\\Users\\\\ann\\\\Desktop\\\\Projects\\\\file %u%s\",\"isFolder\":false,"
                    "\"kind\":\"documents\",\"ext\":\"%s\",\"size\":%u,\"modified\":1700000000,\"created\":1690000000,"
                    "\"openCount\":%u,\"lastOpened\":null,\"shortcutTarget\":null,\"shortcutArguments\":null,"
                    "\"fence\":\"aaaaaaaa-0000-4000-8000-%012x\",\"fenceTitle\":\"Fence %u\",\"assignedBy\":\"user\","
                    "\"hidden\":false,\"origin\":\"userDesktop\",\"position\":{\"col\":%u,\"row\":%u}}",
                    n ? "," : "", n, n, n, ext, n, ext, ext, 1000 + n * 7, n % 9, n % 64, n % 64, n % 5, n % 11);
      out += buf;
    }
    // Unlike the served reply, no newline is appended, so parse_json gets the JSON alone.
    out += "]}";
    return out;
  }();
  return text;
}

// Times parsing plus the move into a heap tree; freeing is kept outside the timed region.
void BM_BuildItemsReply(benchmark::State& state) {
  const std::string& text = items_reply();
  for (auto _ : state) {
    auto tree = std::make_unique<rared::json::Value>();
    auto v = rared::json::parse_json(text);
    if (!v) state.SkipWithError("the reply does not parse");
    *tree = std::move(v).value();
    state.PauseTiming();
    // Both v and tree are emptied while timing is paused, so no iteration's time includes freeing
    // an earlier tree.
    v = rared::json::Value();
    tree.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BuildItemsReply)->Unit(benchmark::kMillisecond);

// Parsing runs while paused, so only tree.reset(), the destruction of the whole tree, is timed. No
// byte count is set, so only time is reported.
void BM_FreeItemsReply(benchmark::State& state) {
  const std::string& text = items_reply();
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = std::make_unique<rared::json::Value>(rared::json::parse_json(text).value());
    state.ResumeTiming();
    tree.reset();
  }
}
BENCHMARK(BM_FreeItemsReply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
