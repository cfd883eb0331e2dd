// The pipe client against a scripted server on a real pipe (a named pipe on
// Windows, its Unix-socket stand-in elsewhere): every failure class, the
// connection retries, the deadline, long replies and the event stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "ipc/client.h"
#include "instance_name.h"
#include "ipc/instance.h"
#include "pipe_server.h"
#include "platform/pipe.h"
#include "platform/thread.h"

namespace rared::ipc {
namespace {

using rared::testing::PipeServer;
using rared::testing::ServerConnection;
using rared::testing::unique_instance_name;
using Clock = std::chrono::steady_clock;

// Expected hint for not_running errors; this and the hints below must match the client's text
// character for character.
const char* const kNotRunningHint =
    "Start Rariverid, or pass --instance / set RARIVERID_INSTANCE to match the running instance";
// Expected hint for timeout errors.
const char* const kTimeoutHint = "Close any open Rariverid menu or dialog and retry, or raise --timeout";
// Expected hint when the connection closes without a reply.
const char* const kClosedHint = "Check the app's log; if it crashed, start it again";
// Expected hint when a reply line cannot be parsed as a reply.
const char* const kMalformedHint = "The app and the CLI may be different versions; reinstall or update both";

// An instance name that no other test, build or process uses at the same time.
std::string unique_instance(const char* tag) { return unique_instance_name(std::string("ipc-") + tag); }

// Builds a RunContext for an instance with a default time-out of 15,000 ms, which is the timeoutMs
// the request lines in these tests expect when none is given.
RunContext context(const std::string& instance, std::uint32_t timeout_ms = 15000) {
  RunContext ctx;
  ctx.instance = instance;
  ctx.timeout_ms = timeout_ms;
  return ctx;
}

// The pipe name as the client reports it in messages, built from the same suffix the client
// derives, so expected messages match.
std::string display_name(const std::string& instance) {
  return platform::pipe_display_name(pipe_name_for_suffix(instance_suffix(std::optional<std::string>(instance))));
}

// Listens on the instance's pipe and runs `serve` on a thread of its own.
class Server {
 public:
  // The server pipe uses "." plus the instance as its suffix. EXPECT rather than ASSERT lets the
  // constructor finish, so each test checks ok() before using the server.
  explicit Server(const std::string& instance) : server_(PipeServer::listen(pipe_name_for_suffix("." + instance))) {
    EXPECT_TRUE(server_.ok()) << (server_.ok() ? "" : server_.error());
  }
  // Joins the serving thread before server_ is destroyed, so serve never runs against a destroyed
  // server.
  ~Server() { join(); }

  // Start serve only when ok() holds, since it dereferences server_ without checking it.
  void run(std::function<void(PipeServer&)> serve) {
    thread_ = std::thread([this, serve = std::move(serve)] { serve(*server_); });
  }
  void join() {
    // Can be called again: after one join the thread is no longer joinable, so the destructor's
    // call then does nothing.
    if (thread_.joinable()) thread_.join();
  }
  bool ok() const { return server_.ok(); }

 private:
  Result<PipeServer> server_;
  std::thread thread_;
};

// Serves one client: reads its request line into *request, sends `reply`, closes.
std::function<void(PipeServer&)> answer(std::string reply, std::string* request = nullptr) {
  // An ASSERT failure here only leaves the lambda. read_line keeps the line feed, so a stored
  // request ends in "\n". The write result is ignored, and close ends the connection after this
  // one reply.
  return [reply = std::move(reply), request](PipeServer& s) {
    auto c = s.accept();
    ASSERT_TRUE(c.ok()) << c.error();
    auto line = c->read_line();
    ASSERT_TRUE(line.ok()) << line.error();
    if (request) *request = *line;
    (void)c->write(reply);
    c->close();
  };
}

// Codes are compared by name so a failure prints readable values; details must be absent in every
// error checked this way.
void expect_error(const IpcResult<Response>& r, ErrorCode code, const std::string& message,
                  std::optional<std::string> hint) {
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(error_code_name(r.error().code), error_code_name(code));
  EXPECT_EQ(r.error().message, message);
  EXPECT_EQ(r.error().hint, hint);
  EXPECT_EQ(r.error().details, std::nullopt);
}

TEST(PipeClient, TimeoutIsRaisedToAtLeast100) {
  // Values below 100 are raised to 100; all others pass unchanged, up to the largest uint32.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
      {0, 100}, {1, 100}, {50, 100}, {100, 100}, {101, 101}, {15000, 15000}, {4294967295u, 4294967295u}};
  for (auto [given, sent] : cases) {
    EXPECT_EQ(effective_timeout_ms(given), sent) << given;
    // The effective value, not the given one, goes into timeoutMs; StatusGet has no params, so the
    // line has no "params" key.
    EXPECT_EQ(encode_request_line(effective_timeout_ms(given), methods::StatusGet{}),
              "{\"protocol\":1,\"timeoutMs\":" + std::to_string(sent) + ",\"method\":\"status.get\"}\n");
  }
  // The deadline lies T + 1,500 ms ahead even for the largest time-out.
  const auto now = Clock::now();
  // With the largest T the deadline still lies beyond now + T, so computing it from that value
  // does not wrap to an earlier time.
  EXPECT_GT(reply_deadline(4294967295u), now + std::chrono::milliseconds(4294967295ll));
}

TEST(PipeClient, SendsTheExactLineAndReadsTheReply) {
  const std::string instance = unique_instance("ok");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::string request;
  // The reply ends in CRLF and carries a warning, and both must come through into the Response.
  server.run(answer("{\"ok\":true,\"result\":{\"id\":\"f1\"},\"warning\":\"w\"}\r\n", &request));
  // The call succeeds although the server listens on the bare name, so the client trims the spaces
  // around the instance name.
  auto r = ipc_call(context("  " + instance + " "), methods::FencesGet{"Work"});
  server.join();
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->result, json::Value(json::Object{{"id", "f1"}}));
  EXPECT_EQ(r->warning, "w");
  // FencesGet puts its argument under params.fence, after protocol, timeoutMs and method.
  EXPECT_EQ(request,
            "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"fences.get\",\"params\":{\"fence\":\"Work\"}}\n");
}

TEST(PipeClient, RequestMapsTheReplyAndKeepsTransportErrors) {
  const std::string instance = unique_instance("request");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  // One server thread answers two connections in turn: first an application-level error, then a
  // success.
  server.run([](PipeServer& s) {
    answer(R"({"ok":false,"error":{"code":"usage","message":"unknown variant `items.planMove`"}})"
           "\n")(s);
    answer(R"({"ok":true,"result":[1]})"
           "\n")(s);
  });
  // ipc_request turns an ok:false reply into an error, and for a usage error the client attaches a
  // hint that the app is older than the CLI.
  auto refused = ipc_request(context(instance), methods::ItemsPlanMove{{"a"}, "inbox"});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::usage);
  EXPECT_EQ(refused.error().hint,
            "The running Rariverid is older than this CLI and lacks this command; update the app");
  auto fine = ipc_request(context(instance), methods::StatusGet{});
  ASSERT_TRUE(fine.ok());
  // On success the reply's result comes back as value.
  EXPECT_EQ(fine->value, json::Value::array({1}));
  server.join();
  // After the server has finished, a call to an unused instance reports not_running, a transport
  // error, rather than one mapped from a reply.
  auto gone = ipc_request(context(unique_instance("nobody")), methods::StatusGet{});
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().code, ErrorCode::not_running);
}

TEST(PipeClient, ShortTimeoutIsRaisedAndTheReplyMayComeAfterT) {
  // --timeout 50 sends 100; the caller waits T + 1,500 ms, so a reply after
  // 600 ms still arrives.
  const std::string instance = unique_instance("raised");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::string request;
  server.run([&request](PipeServer& s) {
    auto c = s.accept();
    ASSERT_TRUE(c.ok());
    request = c->read_line().value();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    (void)c->write("{\"ok\":true}\n");
    c->close();
  });
  // The given 50 is sent as 100. The server's 600 ms delay is past T but within the deadline of T
  // + 1,500 ms.
  auto r = ipc_call(context(instance, 50), methods::StatusGet{});
  server.join();
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(request, "{\"protocol\":1,\"timeoutMs\":100,\"method\":\"status.get\"}\n");
}

TEST(PipeClient, NoReplyByTheDeadlineIsATimeoutAndTheLateReplyIsLost) {
  const std::string instance = unique_instance("late");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  // Set by the test only after ipc_call returns, so the server writes its reply after the caller
  // has given up.
  std::atomic<bool> client_done{false};
  server.run([&client_done](PipeServer& s) {
    {
      auto c = s.accept();
      ASSERT_TRUE(c.ok());
      (void)c->read_line();
      // Answer only once the caller has given up.
      while (!client_done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      (void)c->write("{\"ok\":true,\"result\":\"late\"}\n");
      c->close();
    }
    // The second connection is answered at once, showing the server is still usable after the lost
    // reply.
    answer("{\"ok\":true,\"result\":\"second\"}\n")(s);
  });
  const auto start = Clock::now();
  // A time-out of 0 is raised to 100, which is the number the error message reports.
  auto r = ipc_call(context(instance, 0), methods::StatusGet{});
  const auto waited = Clock::now() - start;
  // Releases the server thread so it can write the late reply and accept the next connection.
  client_done = true;
  expect_error(r, ErrorCode::timeout, "no reply from Rariverid within 100 ms", kTimeoutHint);
  // The deadline is T + 1,500 ms from the start, never earlier.
  EXPECT_GE(waited, std::chrono::milliseconds(1600));
  // The late reply went nowhere; the next request has its own connection.
  auto next = ipc_call(context(instance), methods::StatusGet{});
  server.join();
  ASSERT_TRUE(next.ok()) << next.error().message;
  EXPECT_EQ(next->result, json::Value("second"));
}

TEST(PipeClient, MissingPipe) {
  const std::string instance = unique_instance("missing");
  auto r = ipc_call(context(instance), methods::StatusGet{});
  // The message names the pipe the client tried, in the same display form.
  expect_error(r, ErrorCode::not_running, "Rariverid is not running (no pipe " + display_name(instance) + ")",
               kNotRunningHint);
  // not_running maps to exit code 3.
  EXPECT_EQ(exit_code(r.error().code), 3);
}

TEST(PipeClient, PipeThatAppearsDuringTheRetriesIsUsed) {
  const std::string instance = unique_instance("appears");
  std::string request;
  // The server is created 80 ms after the call starts, so the first open attempts find no pipe and
  // a later retry connects.
  std::thread late_start([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Server server(instance);
    ASSERT_TRUE(server.ok());
    // The Server lives until this lambda ends, and its destructor joins the serving thread, so
    // late_start.join() also waits for the answer to be sent.
    server.run(answer("{\"ok\":true,\"result\":7}\n", &request));
  });
  auto r = ipc_call(context(instance), methods::StatusGet{});
  late_start.join();
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->result, json::Value(7));
  // A non-empty request shows the reply came from this late server.
  EXPECT_FALSE(request.empty());
}

TEST(PipeClient, BusyPipeThatFreesUpIsUsed) {
  const std::string instance = unique_instance("freed");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::atomic<bool> held{false};
  server.run([&held](PipeServer& s) {
    // The pipe stays busy for 300 ms, within the client's retries, and release_busy lets a later
    // open attempt succeed.
    ASSERT_TRUE(s.hold_busy().ok());
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(s.release_busy().ok());
    answer("{\"ok\":true,\"result\":\"free\"}\n")(s);
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto r = ipc_call(context(instance), methods::StatusGet{});
  server.join();
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->result, json::Value("free"));
}

TEST(PipeClient, PipeThatStaysBusy) {
  const std::string instance = unique_instance("busy");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::atomic<bool> held{false};
  std::atomic<bool> done{false};
  server.run([&](PipeServer& s) {
    ASSERT_TRUE(s.hold_busy().ok());
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    (void)s.release_busy();
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // With a short time-out the caller's deadline comes before the five attempts.
  auto short_wait = ipc_call(context(instance, 100), methods::StatusGet{});
  // With 100 ms the deadline ends the call first, so the outcome is timeout, not busy.
  expect_error(short_wait, ErrorCode::timeout, "no reply from Rariverid within 100 ms", kTimeoutHint);
  // With a long one the client gives up after four waits of up to 2 s.
  auto r = ipc_call(context(instance, 20000), methods::StatusGet{});
  // The server keeps the pipe busy until both calls have returned.
  done = true;
  server.join();
  expect_error(r, ErrorCode::busy, "every Rariverid pipe instance is busy",
               "Retry in a moment; run fewer CLI calls in parallel");
  // busy maps to exit code 1.
  EXPECT_EQ(exit_code(r.error().code), 1);
}

TEST(PipeClient, OtherOpenFailure) {
  // A name far beyond what the system allows for a socket path or a pipe
  // name (a few hundred characters still read as a missing pipe on Windows).
  const std::string instance = unique_instance("long") + std::string(40000, 'n');
  auto r = ipc_call(context(instance), methods::StatusGet{});
  ASSERT_FALSE(r.ok());
  // The pipe is neither missing nor busy, so the failure is internal, with the OS message and
  // error number in the text and no hint.
  EXPECT_EQ(r.error().code, ErrorCode::internal) << r.error().message;
  const std::string prefix = "cannot open " + display_name(instance) + ": ";
  EXPECT_EQ(r.error().message.substr(0, prefix.size()), prefix);
  EXPECT_NE(r.error().message.find(" (os error "), std::string::npos) << r.error().message;
  EXPECT_EQ(r.error().hint, std::nullopt);
}

TEST(PipeClient, ConnectionClosedWithoutReply) {
  const std::string instance = unique_instance("closed");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  server.run([](PipeServer& s) {
    // One client read and left without a word, one cut off before reading.
    answer("")(s);
    auto c = s.accept();
    ASSERT_TRUE(c.ok());
    c->abort();
  });
  // Both ways of closing must give the same error.
  for (int i = 0; i < 2; ++i) {
    auto r = ipc_call(context(instance), methods::StatusGet{});
    expect_error(r, ErrorCode::internal, "connection closed by Rariverid", kClosedHint);
  }
  server.join();
}

TEST(PipeClient, ReplyLineForms) {
  struct Case {
    const char* what;
    std::string reply;
    std::optional<json::Value> result;  // success
    std::string message;                // failure
    std::optional<std::string> hint;
  };
  const std::string instance = unique_instance("forms");
  const std::string name = display_name(instance);
  // Each case is answered over its own connection, in list order, so the client loop below must
  // run the cases in the same order. The invalid UTF-8 case fails while reading, not while
  // parsing, so it gets the cannot-read message and no hint.
  const std::vector<Case> cases = {
      {"CRLF", "{\"ok\":true,\"result\":1}\r\n", json::Value(1), "", std::nullopt},
      {"no line feed before the end", "{\"ok\":true,\"result\":2}", json::Value(2), "", std::nullopt},
      {"trailing Unicode spaces", "{\"ok\":true,\"result\":3} \xE3\x80\x80\t\n", json::Value(3), "", std::nullopt},
      {"only the first line counts", "{\"ok\":true,\"result\":4}\n{\"ok\":false}\n", json::Value(4), "", std::nullopt},
      {"empty line", "\n", std::nullopt, "malformed reply from Rariverid: EOF while parsing a value at line 1 column 0",
       kMalformedHint},
      {"not a reply", "{\"result\":1}\n", std::nullopt,
       "malformed reply from Rariverid: missing field `ok` at line 1 column 12", kMalformedHint},
      {"invalid UTF-8", "{\"ok\":true,\"result\":\"\xC3\x28\"}\n", std::nullopt,
       "cannot read from " + name + ": stream did not contain valid UTF-8", std::nullopt},
  };
  Server server(instance);
  ASSERT_TRUE(server.ok());
  server.run([&cases](PipeServer& s) {
    for (const Case& c : cases) answer(c.reply)(s);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = ipc_call(context(instance), methods::StatusGet{});
    // A case with a result expects success; the others expect an internal error with the given
    // message and hint.
    if (c.result) {
      ASSERT_TRUE(r.ok()) << r.error().message;
      EXPECT_EQ(r->result, *c.result);
    } else {
      expect_error(r, ErrorCode::internal, c.message, c.hint);
    }
  }
  server.join();
}

TEST(PipeClient, MultiMegabyteReplyIsReadWhole) {
  const std::string instance = unique_instance("big");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  // 5,000,000 bytes in one string value; the whole reply must be read before it is parsed.
  const std::size_t size = 5 * 1000 * 1000;
  server.run(answer("{\"ok\":true,\"result\":\"" + std::string(size, 'x') + "\"}\n"));
  auto r = ipc_call(context(instance), methods::FencesList{});
  server.join();
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_TRUE(r->result && r->result->is_string());
  EXPECT_EQ(r->result->as_string().size(), size);
}

// How many of this process's threads carry `name`; nullopt where the system
// cannot list them.
std::optional<std::size_t> threads_named(const std::string& name) {
  const auto names = platform::current_thread_names();
  // nullopt is passed on when the platform cannot list thread names.
  if (!names) return std::nullopt;
  return static_cast<std::size_t>(std::count(names->begin(), names->end(), name));
}

TEST(PipeClient, WorkersAreNamed) {
  // Windows keeps the names as thread descriptions; old systems lack the call.
  if (!platform::current_thread_names()) GTEST_SKIP() << "no thread names to look at";
  const std::string instance = unique_instance("names");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::atomic<bool> seen_pipe{false};
  std::atomic<bool> seen_stream{false};
  server.run([&](PipeServer& s) {
    {
      auto c = s.accept();
      ASSERT_TRUE(c.ok());
      (void)c->read_line();
      // Checked while the client waits on this connection, so its worker thread named "pipe" is
      // alive now; value_or(0) counts a failed listing as not seen.
      seen_pipe = threads_named("pipe").value_or(0) > 0;
      (void)c->write("{\"ok\":true}\n");
      c->close();
    }
    auto c = s.accept();
    ASSERT_TRUE(c.ok());
    (void)c->read_line();
    // The same check for the event-stream worker, named "pipe-stream".
    seen_stream = threads_named("pipe-stream").value_or(0) > 0;
    (void)c->write("{\"ok\":true}\n");
    c->close();
  });
  ASSERT_TRUE(ipc_call(context(instance), methods::StatusGet{}).ok());
  auto stream = start_event_stream(context(instance), methods::EventsSubscribe{});
  ASSERT_TRUE(stream.ok());
  // first() waits for the reply, which comes only after the name check above.
  EXPECT_TRUE(stream->first().ok());
  server.join();
  EXPECT_TRUE(seen_pipe);
  EXPECT_TRUE(seen_stream);
}

TEST(EventStream, LinesArriveInOrderAndAMalformedLineDoesNotEndTheStream) {
  const std::string instance = unique_instance("stream");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  std::string request;
  server.run([&request](PipeServer& s) {
    auto c = s.accept();
    ASSERT_TRUE(c.ok());
    request = c->read_line().value();
    (void)c->write("{\"ok\":true,\"result\":{\"subscribed\":true,\"events\":[]}}\n");
    // The pauses split the stream into separate writes, so lines arrive across several reads.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Several lines in one write, one of them broken.
    (void)c->write("{\"ok\":true,\"result\":{\"seq\":1}}\n{\"ok\":tru\n{\"ok\":true,\"result\":{\"seq\":2}}\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (void)c->write("{\"ok\":false,\"error\":{\"code\":\"internal\",\"message\":\"m\"}}\n");
    (void)c->write("{\"ok\":true,\"result\":{\"seq\":3}}");
    c->close();
  });
  // EventsSubscribe with a fence and no second argument sends only params.fence, and the given 50
  // is raised to 100 here too.
  auto stream = start_event_stream(context(instance, 50), methods::EventsSubscribe{"Work", std::nullopt});
  ASSERT_TRUE(stream.ok()) << stream.error().message;
  EXPECT_EQ(stream->timeout_ms(), 100u);
  auto first = stream->first();
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_TRUE(first->ok);

  // Maps a message to its "seq" value, or to "none" when the stream has ended, the message is an
  // error or there is no result.
  auto seq = [](const std::optional<WorkerMessage>& m) -> json::Value {
    if (!m || !m->ok() || !(*m)->result) return json::Value("none");
    const json::Value* s = (*m)->result->find("seq");
    return s ? *s : json::Value("none");
  };
  auto one = stream->next();
  EXPECT_EQ(seq(one), json::Value(1));
  // The broken line becomes an error message of its own, with no hint, and the stream goes on.
  auto broken = stream->next();
  ASSERT_TRUE(broken && !broken->ok());
  EXPECT_EQ(broken->error().code, ErrorCode::internal);
  EXPECT_EQ(broken->error().message, "malformed line from Rariverid: EOF while parsing a value at line 1 column 9");
  EXPECT_EQ(broken->error().hint, std::nullopt);
  EXPECT_EQ(seq(stream->next()), json::Value(2));
  // A reply with ok:false is not a stream error: it arrives as a message whose Response has ok
  // false.
  auto app_error = stream->next();
  ASSERT_TRUE(app_error && app_error->ok());
  EXPECT_FALSE((*app_error)->ok);
  // The last line has no line feed, yet it is still delivered when the connection closes.
  EXPECT_EQ(seq(stream->next()), json::Value(3));
  // nullopt marks the end of the stream once the server has closed.
  EXPECT_EQ(stream->next(), std::nullopt);
  server.join();
  EXPECT_EQ(request,
            "{\"protocol\":1,\"timeoutMs\":100,\"method\":\"events.subscribe\",\"params\":{\"fence\":\"Work\"}}\n");
}

TEST(EventStream, ASlowReaderHoldsTheWorkerBackAndLosesNothing) {
  constexpr int kEvents = 1000;  // many times the channel's capacity
  // Keeps the test meaningful if the channel's capacity grows.
  static_assert(kEvents > static_cast<int>(kEventQueueCapacity) * 10);
  const std::string instance = unique_instance("slow");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  server.run([](PipeServer& s) {
    auto c = s.accept();
    ASSERT_TRUE(c.ok());
    (void)c->read_line();
    std::string lines = "{\"ok\":true,\"result\":{\"subscribed\":true,\"events\":[]}}\n";
    for (int i = 0; i < kEvents; ++i) lines += "{\"ok\":true,\"result\":{\"seq\":" + std::to_string(i) + "}}\n";
    (void)c->write(lines);
    c->close();
  });
  auto stream = start_event_stream(context(instance, 1000), methods::EventsSubscribe{});
  ASSERT_TRUE(stream.ok()) << stream.error().message;
  ASSERT_TRUE(stream->first().ok());
  // The worker fills the channel and waits while nobody reads.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Every event comes through in order despite the full channel, because the worker waits instead
  // of dropping.
  for (int i = 0; i < kEvents; ++i) {
    auto m = stream->next();
    ASSERT_TRUE(m && m->ok() && (*m)->result) << i;
    EXPECT_EQ(*(*m)->result->find("seq"), json::Value(i));
  }
  EXPECT_EQ(stream->next(), std::nullopt);
  server.join();
}

TEST(Channel, AFullChannelHoldsTheSenderBack) {
  // make returns a connected sender and receiver pair with room for two messages.
  auto channel = Channel<int>::make(2);
  Channel<int>::Sender& sender = channel.first;
  Channel<int>::Receiver& receiver = channel.second;
  std::atomic<int> sent{0};
  std::thread worker([&sender, &sent] {
    for (int i = 0; i < 5; ++i) {
      // send returns false once the receiver has gone; here the receiver stays, so all five go
      // through.
      if (!sender.send(i)) return;
      ++sent;
    }
    // Closing the sender is what lets the receiver report disconnected after the last message.
    sender.close();
  });
  // Bounded wait, so a broken channel fails the check instead of hanging the test.
  const auto give_up = Clock::now() + std::chrono::seconds(10);
  while (sent < 2 && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Gives the worker time to attempt a third send, which must still be waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(sent, 2);  // the third send waits for room
  for (int i = 0; i < 5; ++i) {
    // recv blocks until a message arrives; each waiting send goes through as room is freed.
    auto got = receiver.recv();
    ASSERT_EQ(got.status, Channel<int>::RecvStatus::message);
    EXPECT_EQ(got.message, i);
  }
  EXPECT_EQ(receiver.recv().status, Channel<int>::RecvStatus::disconnected);
  worker.join();

  // A receiver that goes away releases a waiting sender, whose send fails.
  auto small = Channel<int>::make(1);
  Channel<int>::Sender& tx = small.first;
  Channel<int>::Receiver& rx = small.second;
  std::atomic<bool> refused{false};
  std::thread blocked([&tx, &refused] {
    (void)tx.send(1);
    refused = !tx.send(2);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Closing the receiver wakes the waiting sender with a failed send.
  rx.close();
  blocked.join();
  EXPECT_TRUE(refused);
}

TEST(EventStream, FailuresBeforeTheFirstLine) {
  // No application: the open failure is the only message.
  auto missing = start_event_stream(context(unique_instance("nostream")), methods::EventsSubscribe{});
  // Starting the stream succeeds even without an application; the open failure is reported by
  // first().
  ASSERT_TRUE(missing.ok());
  auto first = missing->first();
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error().code, ErrorCode::not_running);
  // After that failure the stream has nothing more to give.
  EXPECT_EQ(missing->next(), std::nullopt);

  // An application that closes at once: the stream ends without a message,
  // which the caller sees as a timeout before the first line.
  const std::string instance = unique_instance("silent");
  Server server(instance);
  ASSERT_TRUE(server.ok());
  // answer("") reads the subscribe request and closes without a reply.
  server.run(answer(""));
  auto silent = start_event_stream(context(instance, 100), methods::EventsSubscribe{});
  ASSERT_TRUE(silent.ok());
  auto none = silent->first();
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().code, ErrorCode::timeout);
  EXPECT_EQ(none.error().message, "no reply from Rariverid within 100 ms");
  server.join();
}

}  // namespace
}  // namespace rared::ipc
