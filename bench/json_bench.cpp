// Reading and writing a large generated JSON document (> 20 MB), beside
// nlohmann::json parsing and dumping the same text. Reported as bytes per
// second of JSON text.
//
// Each iteration builds and frees a tree of millions of small blocks. By
// default the C library hands freed memory back to the system and the next
// iteration pays for fresh pages again, which on a virtual machine costs more
// than the parsing itself and depends on the order the benchmarks run in; the
// allocator is therefore told to keep its memory, for every library alike.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "json/reader.h"
#include "json/record.h"
#include "json/writer.h"

namespace {

// Typed form of one generated array element; the element's extra key has no member here.
struct Entry {
  std::string id;
  std::string title;
  std::int64_t x = 0;
  std::int64_t y = 0;
  double scale = 0;
  bool rolled_up = false;
  std::vector<std::string> tags;
  std::optional<std::string> note;
};

}  // namespace

namespace rared::json {
// Maps JSON keys to Entry members for the typed reader; the key rolledUp feeds rolled_up, and only
// note is marked optional.
template <>
struct Record<Entry> {
  static constexpr std::string_view name = "Entry";
  static constexpr auto fields =
      std::make_tuple(field("id", &Entry::id), field("title", &Entry::title), field("x", &Entry::x),
                      field("y", &Entry::y), field("scale", &Entry::scale), field("rolledUp", &Entry::rolled_up),
                      field("tags", &Entry::tags), field("note", &Entry::note, Need::Optional));
};
}  // namespace rared::json

namespace {

// Built once on first use with a fixed seed, so every run and every library reads the same bytes.
const std::string& document() {
  static const std::string doc = [] {
    std::mt19937_64 rng(42);
    std::string out = "[";
    // Titles and tags draw from these eight entries, which mix plain ASCII with non-ASCII bytes
    // and backslash escapes.
    const char* words[] = {"Work",
                           "Projects",
                           "B\xc3\xbcro",
                           "\xe6\x96\x87\xe6\xa1\xa3",
                           "Games \xf0\x9f\x8e\xae",
                           "Downloads",
                           "Tab\\tquoted \\\"x\\\"",
                           "Photos 2024"};
    std::size_t i = 0;
    // Stops once the text passes 24 MiB (25,165,824 bytes); the last element takes it slightly
    // beyond.
    while (out.size() < 24u * 1024u * 1024u) {
      if (i > 0) out += ',';
      char id[40];
      // Formats 36 characters in UUID layout with the 4 and 8 digits fixed; the buffer holds 40.
      std::snprintf(id, sizeof id, "%08x-%04x-4%03x-8%03x-%012llx", static_cast<unsigned>(rng()),
                    static_cast<unsigned>(rng() & 0xFFFF), static_cast<unsigned>(rng() & 0xFFF),
                    static_cast<unsigned>(rng() & 0xFFF), static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull));
      out += "{\"id\":\"";
      out += id;
      out += "\",\"title\":\"";
      out += words[rng() % 8];
      out += ' ';
      out += std::to_string(i);
      out += "\",\"x\":";
      // rng() % 7680 lies in 0..7679, so x spans -1920..5759 and negative numbers are read too.
      out += std::to_string(static_cast<std::int64_t>(rng() % 7680) - 1920);
      out += ",\"y\":";
      out += std::to_string(rng() % 2160);
      out += ",\"scale\":";
      // Quotients such as 1000 / 997 = 1.003009... have long fractions, so the numbers are not
      // short decimals.
      out += rared::json::format_f64(static_cast<double>(rng() % 100000) / 997.0);
      out += ",\"rolledUp\":";
      out += (rng() & 1) ? "true" : "false";
      out += ",\"tags\":[";
      // n is drawn once when the loop starts, giving zero to three tags, so empty arrays occur.
      for (std::size_t t = 0, n = rng() % 4; t < n; ++t) {
        if (t > 0) out += ',';
        out += '"';
        out += words[rng() % 8];
        out += '"';
      }
      out += "],\"note\":";
      // About a third of notes are null; the rest hold an escaped newline.
      out += (rng() % 3 == 0) ? "null" : "\"line one\\nline two\"";
      // A nested object outside Entry's fields, with escaped backslashes.
      out += ",\"extra\":{\"monitor\":\"\\\\\\\\.\\\\DISPLAY1\",\"dpi\":144,\"fit\":{\"columns\":4,\"rows\":2}}}";
      ++i;
    }
    out += "]";
    return out;
  }();
  return doc;
}

void BM_ReaderParseValue(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    auto v = rared::json::parse_json(doc);
    if (!v.ok()) state.SkipWithError(v.error().c_str());
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReaderParseValue)->Unit(benchmark::kMillisecond);

void BM_ReaderTypedRecords(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    auto v = rared::json::parse_json_as<std::vector<Entry>>(doc);
    if (!v.ok()) state.SkipWithError(v.error().c_str());
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReaderTypedRecords)->Unit(benchmark::kMillisecond);

void BM_ReaderSkip(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    rared::json::Reader r(doc);
    // && stops at a failed skip, so finish runs only after the whole value was walked.
    bool ok = r.skip_value() && r.finish();
    if (!ok) state.SkipWithError(r.error_text().c_str());
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReaderSkip)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& doc = document();
  for (auto _ : state) {
    // nlohmann's parse reports errors by throwing, so no check is made here.
    auto j = nlohmann::json::parse(doc);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_WriterCompact(benchmark::State& state) {
  // Parsed once outside the loop so only writing is timed.
  const auto value = rared::json::parse_json(document()).value();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = rared::json::value_to_json_text(value, false, false);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Every iteration writes the same value, so the last size times the iteration count gives the
  // bytes written; throughput here counts output bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriterCompact)->Unit(benchmark::kMillisecond);

void BM_WriterPrettyAscii(benchmark::State& state) {
  const auto value = rared::json::parse_json(document()).value();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = rared::json::value_to_json_text(value, true, true);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriterPrettyAscii)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
  // dump() with default arguments writes compact text without indentation.
  const auto j = nlohmann::json::parse(document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = j.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // glibc tuning: blocks under 32 MiB come from the heap rather than separate mappings, so even
  // the multi-megabyte strings are reused between iterations.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  // Free space at the top of the heap goes back to the system only once it exceeds 1 << 30 bytes.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  {
    // Generated once, and read once by each library so that every
    // measurement starts with memory the process already owns.
    auto warm = rared::json::parse_json(document());
    // Both results are destroyed when the block ends, leaving their memory with the allocator for
    // the timed runs.
    auto warm_oracle = nlohmann::json::parse(document());
  }
  benchmark::Initialize(&argc, argv);
  // Exits with 1 on unknown flags before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
