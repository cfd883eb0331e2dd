// watch: the subscription, the events in order, heartbeats, --once, errors
// inside the stream and the end of the stream.

#include <gtest/gtest.h>

#include "e2e_cases.h"
#include "harness.h"

namespace rared::e2e {
namespace {

// The subscription acknowledgement that each scripted stream starts with. The tool does not print
// it, so expected output begins at the first event.
const json kAck = ok({{"subscribed", true}, {"events", json::array()}});
// A successful event reply whose timestamp is derived from its sequence number. For example,
// event(3, "item.removed") carries seq 3 and ts 1700000003, so every expected line is fixed.
json event(int seq, std::string kind) {
  return ok({{"seq", seq}, {"ts", 1700000000 + seq}, {"event", std::move(kind)}});
}
// Heartbeats carry seq 0 and are left out of the output unless --heartbeat is given.
const json kHeartbeat = ok({{"seq", 0}, {"event", "heartbeat"}});

// The expected output line for a reply is only its `result` member, compact and newline-ended,
// since the tool prints events without the ok/result envelope.
std::string line(const json& reply) { return reply["result"].dump() + "\n"; }
json send_json(json v) { return {{"json", std::move(v)}}; }

// The error on standard error when the application ends the stream after accepting the
// subscription. Such runs exit 1.
const std::string kClosed =
    R"({"error":{"code":"internal","hint":"The app exited or was restarted; run `rared-avi watch` again",)"
    R"("message":"Rariverid closed the event stream"}})"
    "\n";

struct WatchRun {
  ProcessResult result;
  std::string requests;
};

// One stream connection that sends `items` and then ends as `then` says.
WatchRun watch(std::vector<std::string> args, std::vector<json> items, std::string then = "close") {
  // A single connection: the fake application first reads the subscription request (read defaults
  // to true), then sends the items and closes, hangs or aborts.
  json step = {{"send", items}, {"then", then}};
  auto app = FakeApp::start(unique_instance(), script({step}));
  EXPECT_TRUE(app.ok()) << app.error();
  // If the fake application did not start, the test has already failed; an empty run keeps the
  // checks below from dereferencing it.
  if (!app.ok()) return {};
  std::vector<std::string> all = {"--instance", (*app)->instance(), "watch"};
  all.insert(all.end(), args.begin(), args.end());
  WatchRun run{run_tool(all), ""};
  // finish must report 0, the fake application's status once its script is done. The recorded
  // requests are read only after that.
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  run.requests = (*app)->requests();
  return run;
}

// The --events value is split at commas, blanks are trimmed and empty entries dropped, so "
// item.added, ,\tfence.changed " becomes ["item.added","fence.changed"]. The heartbeat in the
// middle is not printed.
TEST(Watch, PrintsEventsInOrderWithoutHeartbeatsUntilTheStreamCloses) {
  json warned = event(2, "fence.changed");
  warned["warning"] = "slow";
  auto run = watch({"--events", " item.added, ,\tfence.changed ", "--fence", "Work"},
                   {send_json(kAck), send_json(event(1, "item.added")), send_json(kHeartbeat), send_json(warned),
                    send_json(event(3, "item.removed"))});
  EXPECT_EQ(run.requests,
            request("events.subscribe", R"({"fence":"Work","events":["item.added","fence.changed"]})") + "\n");
  // A `warning` beside `result` in the reply is printed as a member of the event object itself.
  json warned_out = warned["result"];
  warned_out["warning"] = "slow";
  EXPECT_EQ(run.result.out, line(event(1, "item.added")) + warned_out.dump() + "\n" + line(event(3, "item.removed")));
  EXPECT_EQ(run.result.err, kClosed);
  EXPECT_EQ(run.result.exit_code, 1);
}

// " , " leaves no names after trimming, so the request has no events member and, without --fence,
// its params are empty.
TEST(Watch, OnlyBlankEventEntriesLeaveEventsOut) {
  auto run = watch({"--events", " , "}, {send_json(kAck)});
  EXPECT_EQ(run.requests, request("events.subscribe", "{}") + "\n");
  EXPECT_EQ(run.result.exit_code, 1);
}

TEST(Watch, HeartbeatFlagPrintsHeartbeatsAndFieldsShapeEachEvent) {
  auto run = watch({"--heartbeat", "--fields", "seq,event"},
                   {send_json(kAck), send_json(kHeartbeat), send_json(event(1, "item.added"))});
  // Only seq and event survive --fields. Keys come out in sorted order, as the JSON library dumps
  // objects.
  EXPECT_EQ(run.result.out, "{\"event\":\"heartbeat\",\"seq\":0}\n{\"event\":\"item.added\",\"seq\":1}\n");
  EXPECT_EQ(run.result.err, kClosed);
}

TEST(Watch, PrettyModePrintsEachEventIndented) {
  auto run = watch({"--pretty"}, {send_json(kAck), send_json(ok({{"event", "x"}, {"seq", 1}}))});
  EXPECT_EQ(run.result.out, "{\n  \"event\": \"x\",\n  \"seq\": 1\n}\n");
}

TEST(Watch, OnceReturnsTheFirstKeptLine) {
  // The first heartbeat is skipped; the stream stays open behind the result.
  auto run = watch({"--once"}, {send_json(kAck), send_json(kHeartbeat), send_json(event(7, "item.moved"))}, "hang");
  EXPECT_EQ(run.result.out, line(event(7, "item.moved")));
  EXPECT_EQ(run.result.err, "");
  EXPECT_EQ(run.result.exit_code, 0);

  auto beat = watch({"--once", "--heartbeat"}, {send_json(kAck), send_json(kHeartbeat)}, "hang");
  EXPECT_EQ(beat.result.out, line(kHeartbeat));
  EXPECT_EQ(beat.result.exit_code, 0);
}

const json kStreamError = {{"ok", false}, {"error", {{"code", "fence_not_found"}, {"message", "gone"}}}};

TEST(Watch, AnApplicationErrorInTheStreamIsPrintedLikeAnEvent) {
  auto run = watch({}, {send_json(kAck), send_json(event(1, "a")), send_json(kStreamError), send_json(event(2, "b"))});
  // The error is printed on standard output without the ok member, and the stream goes on to event
  // 2.
  EXPECT_EQ(run.result.out, line(event(1, "a")) +
                                R"({"error":{"code":"fence_not_found","message":"gone"}})"
                                "\n" +
                                line(event(2, "b")));
  EXPECT_EQ(run.result.err, kClosed);
  EXPECT_EQ(run.result.exit_code, 1);

  auto once = watch({"--once"}, {send_json(kAck), send_json(kStreamError)}, "hang");
  EXPECT_EQ(once.result.out, R"({"error":{"code":"fence_not_found","message":"gone"}})"
                             "\n");
  EXPECT_EQ(once.result.exit_code, 0);

  // --fields shapes the events but never an error document.
  auto fields = watch({"--fields", "seq,event"}, {send_json(kAck), send_json(kStreamError), send_json(event(2, "b"))});
  EXPECT_EQ(fields.result.out, R"({"error":{"code":"fence_not_found","message":"gone"}})"
                               "\n"
                               R"({"event":"b","seq":2})"
                               "\n");
  // item.id matches nothing in the error document, and the error is still printed whole.
  auto once_fields = watch({"--fields", "item.id", "--once"}, {send_json(kAck), send_json(kStreamError)}, "hang");
  EXPECT_EQ(once_fields.result.out, R"({"error":{"code":"fence_not_found","message":"gone"}})"
                                    "\n");
  EXPECT_EQ(once_fields.result.exit_code, 0);
}

TEST(Watch, AMalformedLineEndsTheStream) {
  // The text item is not JSON, so the event after it is never printed.
  auto run = watch({}, {send_json(kAck), send_json(event(1, "a")), {{"text", "not json\n"}}, send_json(event(2, "b"))});
  EXPECT_EQ(run.result.out, line(event(1, "a")));
  const json err = json::parse(run.result.err);
  EXPECT_EQ(err["error"]["code"], "internal");
  EXPECT_EQ(err["error"]["message"].get<std::string>().rfind("malformed line from Rariverid: ", 0), 0u)
      << run.result.err;
  EXPECT_FALSE(err["error"].contains("hint"));
  EXPECT_EQ(run.result.exit_code, 1);
}

TEST(Watch, QuietStreamHasNoDeadlineAfterTheSubscription) {
  // T + 1.5 s is 1.6 s here; the event comes later and is still printed.
  auto run = watch({"--timeout", "100"}, {send_json(kAck), {{"sleep_ms", 2500}}, send_json(event(1, "late"))});
  EXPECT_EQ(run.result.out, line(event(1, "late")));
  EXPECT_EQ(run.result.err, kClosed);
}

TEST(Watch, RefusedSubscription) {
  const json limit = {{"ok", false}, {"error", {{"code", "limit_reached"}, {"message", "too many streams"}}}};
  // A refusal goes to standard error as sent, without the ok member, and nothing reaches standard
  // output.
  auto refused = watch({}, {send_json(limit)});
  EXPECT_EQ(refused.result.out, "");
  EXPECT_EQ(refused.result.err, R"({"error":{"code":"limit_reached","message":"too many streams"}})"
                                "\n");
  EXPECT_EQ(refused.result.exit_code, 1);

  // Passed on as sent: no hint is added to an old application's usage error here.
  const json usage = {{"ok", false}, {"error", {{"code", "usage"}, {"message", "unknown variant `events.subscribe`"}}}};
  auto old = watch({}, {send_json(usage)});
  EXPECT_EQ(old.result.err, R"({"error":{"code":"usage","message":"unknown variant `events.subscribe`"}})"
                            "\n");
  EXPECT_EQ(old.result.exit_code, 2);

  // A refusal with no error object gets an internal error written by the tool itself.
  auto bare = watch({}, {send_json({{"ok", false}})});
  EXPECT_EQ(bare.result.err,
            R"({"error":{"code":"internal","message":"Rariverid declined the subscription without details"}})"
            "\n");
  EXPECT_EQ(bare.result.exit_code, 1);
}

const std::string kTimeout100 =
    R"({"error":{"code":"timeout","hint":"Close any open Rariverid menu or dialog and retry, or raise --timeout",)"
    R"("message":"no reply from Rariverid within 100 ms"}})"
    "\n";

TEST(Watch, NothingReceivedIsATimeout) {
  auto silent = watch({"--timeout", "100"}, {}, "hang");
  EXPECT_EQ(silent.result.out, "");
  EXPECT_EQ(silent.result.err, kTimeout100);
  EXPECT_EQ(silent.result.exit_code, 4);

  // The worker ends without a line before the subscription is answered.
  auto closed = watch({"--timeout", "100"}, {}, "close");
  EXPECT_EQ(closed.result.err, kTimeout100);
  EXPECT_EQ(closed.result.exit_code, 4);
}

TEST(Watch, NoApplicationRunning) {
  // Nothing listens on a fresh instance name, so the tool reports not_running and exits 3.
  const ProcessResult r = run_tool({"--instance", unique_instance(), "watch"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(json::parse(r.err)["error"]["code"], "not_running");
  EXPECT_EQ(r.exit_code, 3);
}

}  // namespace
}  // namespace rared::e2e
