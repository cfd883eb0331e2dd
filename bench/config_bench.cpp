// Loading a large configuration file: reading, parsing into the model and the
// hard checks. Reports throughput in bytes per second over a generated file of
// about 50 MB (many items, layouts of fences with membership entries).
//
// RapidJSON's DOM parse of the same text is the yardstick: the typed load is
// meant to be at least as fast. Both are measured from the file (what
// `config check` does) and from text already in memory (the parse alone; the
// typed load still checks the UTF-8 of the whole text, as loading a file does).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// RapidJSON at its best on the build machine: its SIMD white-space skipping
// where the target has SSE2 (every x86-64 does).
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include "core/config_lint.h"
#include "core/config_load.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

// Builds a UUID-shaped id: kind fills the first eight hex digits and n the last twelve, so kind
// 0x11111111 with n 5 gives 11111111-0000-4000-8000-000000000005, 36 characters in the 40-byte
// buffer.
std::string uuid_for(unsigned kind, unsigned n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012x", kind, n);
  return buf;
}

// Writes an items object until the text passes two thirds of target_bytes, then layouts of fences
// until it passes target_bytes. Each size check runs before an append, so the result overshoots by
// at most one entry plus the closing rules section.
std::string generate(std::size_t target_bytes) {
  std::string out;
  // The extra mebibyte covers that overshoot so the string need not grow near its end.
  out.reserve(target_bytes + (1u << 20));
  out += R"({"$schema": "https://www.rariverid.test/schema/config.json", "schemaVersion": 1, "settings": {)"
         R"("backdrop": "acrylic", "theme": "dark", "iconSize": 48, "quickHide": {}, "rollUp": {}, )"
         R"("showDesktop": "keepVisible", "hideRealIcons": true, "snapping": {"enabled": true, "gapPx": 8, )"
         R"("sizeToCells": false, "guideLines": true}, "zorder": "hwndBottom", "autostart": false}, "items": {)";
  // Items take about two thirds of the file, fences the rest.
  const std::size_t items_bytes = target_bytes * 2 / 3;
  // Final count of generated items; membership entries below take their index modulo this count,
  // so each refers to an item that was written.
  unsigned items = 0;
  while (out.size() < items_bytes) {
    if (items) out += ",";
    std::string id = uuid_for(0x11111111, items);
    // The same id is both the object key and the id field; names carry the index, and fileId ends
    // in items modulo 10.
    out += "\n    \"" + id + "\": {\"id\": \"" + id +
           "\", \"key\": {\"path\": \"c:\\\\users\\\\ann\\\\desktop\\\\file " + std::to_string(items) +
           ".txt\"}, \"origin\": \"userDesktop\", \"displayName\": \"file " + std::to_string(items) +
           "\", \"fileId\": 844424930131" + std::to_string(items % 10) +
           ", \"mtime\": 1700000000, \"isFolder\": false, \"attrs\": 32, \"iconKey\": {\"byExt\": \".txt\"}, "
           "\"size\": 12345, \"openCount\": 3, \"lastOpened\": 1700001000}";
    ++items;
  }
  out += "\n  },\n  \"layouts\": [";
  unsigned fences = 0;
  unsigned layouts = 0;
  // Each pass writes one layout of up to 64 fences; layouts counts the passes and gives each
  // layout its own devicePath.
  while (out.size() < target_bytes) {
    if (layouts) out += ",";
    out += "\n    {\"fingerprint\": [{\"devicePath\": \"MON" + std::to_string(layouts) +
           "\", \"workDip\": [1920, 1040], \"dpi\": 96}], \"fences\": [";
    // The size check can end a layout early, so the last one may hold fewer than 64 fences; fences
    // counts across all layouts, giving every fence a distinct id and title.
    for (unsigned f = 0; f < 64 && out.size() < target_bytes; ++f, ++fences) {
      if (f) out += ",";
      // The first fence of each layout is the inbox, the rest are virtual.
      out += "\n      {\"id\": \"" + uuid_for(0xaaaaaaaa, fences) + "\", \"title\": \"Fence " + std::to_string(fences) +
             "\", \"kind\": \"" + (f == 0 ? "inbox" : "virtual") +
             "\", \"source\": {\"kind\": \"desktop\"}, \"geometry\": {\"monitor\": \"MON\", \"x\": 10.5, \"y\": 20.25, "
             "\"w\": 300, \"h\": 200, \"workW\": 1920, \"workH\": 1040, \"anchor\": \"leftTop\"}, \"rolledUp\": false, "
             "\"expandedH\": 200, \"view\": {\"iconSize\": 48, \"sort\": \"name\", \"labelLines\": 2, \"autoHeight\": "
             "false}, \"appearance\": {\"opacity\": 0.8}, \"items\": [";
      for (unsigned r = 0; r < 20; ++r) {
        if (r) out += ", ";
        // Twenty members per fence, cycling through the item ids: with 1000 items, fence 60's
        // member 3 takes index (60*20+3) % 1000 = 203.
        out += "{\"itemId\": \"" + uuid_for(0x11111111, (fences * 20 + r) % items) + "\", \"assignedBy\": \"user\"}";
      }
      out += "]}";
    }
    out += "], \"shown\": " + std::to_string(layouts) + "}";
    ++layouts;
  }
  // Closes the layouts array and the root object, then adds a final newline.
  out += R"(], "rules": {"defaultTarget": "inbox", "keepUpdated": true, "list": []}})";
  out += "\n";
  return out;
}

// Writes the file of 50 << 20 bytes (52,428,800) once, on the first call, in the temporary folder;
// every benchmark shares that path.
const std::filesystem::path& config_file() {
  static const std::filesystem::path path = [] {
    auto p = std::filesystem::temp_directory_path() / "rared-config-bench.json";
    // The temporary stream is flushed and closed at the end of this statement, before any caller
    // reads the file's size.
    std::ofstream(p, std::ios::binary) << generate(50u << 20);
    return p;
  }();
  return path;
}

void BM_LoadConfigFile(benchmark::State& state) {
  const auto path = config_file().string();
  // Read once before the loop; throughput is iterations times file size.
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(config_file()));
  for (auto _ : state) {
    auto config = rared::core::load_config_file(path);
    if (!config.ok()) {
      // Break after skipping so a failed load records no further iterations.
      state.SkipWithError(config.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(state.iterations() * size);
}
// Wall-clock time, since the load includes reading the file.
BENCHMARK(BM_LoadConfigFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RapidJsonDomFile(benchmark::State& state) {
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(config_file()));
  for (auto _ : state) {
    // The file is read on every iteration, so the read is part of RapidJSON's time as well.
    auto bytes = rared::platform::read_file(config_file());
    if (!bytes.ok()) {
      state.SkipWithError("cannot read the configuration");
      break;
    }
    rapidjson::Document doc;
    doc.Parse(bytes->data(), bytes->size());
    if (doc.HasParseError()) {
      state.SkipWithError("RapidJSON refused the configuration");
      break;
    }
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_RapidJsonDomFile)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& config_text() {
  // Read once from the generated file; an empty string when the read fails.
  static const std::string text = [] {
    auto bytes = rared::platform::read_file(config_file());
    return bytes.ok() ? std::move(bytes).value() : std::string();
  }();
  return text;
}

void BM_LoadConfigText(benchmark::State& state) {
  const std::string& text = config_text();
  for (auto _ : state) {
    // Checked inside the loop, so each timed iteration includes a full pass over the text.
    if (!rared::platform::is_valid_utf8(text)) {
      state.SkipWithError("invalid UTF-8");
      break;
    }
    auto config = rared::core::load_config_text(text);
    if (!config.ok()) {
      state.SkipWithError(config.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadConfigText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RapidJsonDomText(benchmark::State& state) {
  const std::string& text = config_text();
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
      state.SkipWithError("RapidJSON refused the configuration");
      break;
    }
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LintConfig(benchmark::State& state) {
  // Loaded once outside the loop so only the lint is timed; return rather than break, since no
  // loop has started.
  auto config = rared::core::load_config_file(config_file().string());
  if (!config.ok()) {
    state.SkipWithError(config.error().c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(rared::core::lint_config(*config));
}
// Default CPU time, unlike the load benchmarks.
BENCHMARK(BM_LintConfig)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Exits with 1 on flags the benchmark library does not know, before any run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload keeps a missing file, for instance when filtering ran no benchmark
  // that created it, from throwing.
  std::filesystem::remove(std::filesystem::temp_directory_path() / "rared-config-bench.json", ec);
  return 0;
}
