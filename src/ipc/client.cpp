#include "ipc/client.h"

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "ipc/instance.h"
#include "ipc/request.h"
#include "platform/pipe.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace rared::ipc {

namespace {

constexpr std::uint32_t kMinTimeoutMs = 100;
constexpr std::uint32_t kDeadlineGraceMs = 1500;
constexpr int kMissingPipeRetries = 5;  // six attempts in all
constexpr auto kMissingPipePause = std::chrono::milliseconds(50);
constexpr int kBusyPipeWaits = 4;  // five attempts in all
constexpr std::uint32_t kBusyPipeWaitMs = 2000;

constexpr std::string_view kNotRunningHint =
    "Start Rariverid, or pass --instance / set RARIVERID_INSTANCE to match the running instance";
constexpr std::string_view kBusyHint = "Retry in a moment; run fewer CLI calls in parallel";
constexpr std::string_view kTimeoutHint = "Close any open Rariverid menu or dialog and retry, or raise --timeout";
constexpr std::string_view kConnectionClosedHint = "Check the app's log; if it crashed, start it again";
constexpr std::string_view kMalformedReplyHint =
    "The app and the CLI may be different versions; reinstall or update both";

IpcError internal_error(std::string message) { return make_error(ErrorCode::internal, std::move(message)); }

// One line of the stream: its text without trailing white space, the end of
// the stream, or a read failure with its text.
struct LineOutcome {
  enum class Status { line, end, failed };
  Status status = Status::end;
  std::string text;
};

// Collects lines through a fixed-size buffer; a line may be of any length.
// Bytes that follow a line in the same read are kept for the next line.
class LineReader {
 public:
  explicit LineReader(platform::PipeConnection& connection) : connection_(connection) {}

  LineOutcome read_line() {
    for (;;) {
      const std::size_t newline = pending_.find('\n', scanned_);
      if (newline != std::string::npos) return take(newline + 1);
      scanned_ = pending_.size();
      if (ended_) {
        // What came after the last line feed is the last line.
        if (pending_.empty()) return {LineOutcome::Status::end, {}};
        return take(pending_.size());
      }
      char chunk[platform::kPipeReadBufferSize];
      auto got = connection_.read_some(chunk, sizeof chunk);
      // A pipe that has been ended or is being closed is the end of the stream.
      if (!got && got.error().kind != platform::PipeIoFailure::ended) {
        return {LineOutcome::Status::failed, got.error().error.to_string()};
      }
      if (!got || *got == 0) {
        ended_ = true;
        continue;
      }
      pending_.append(chunk, *got);
    }
  }

 private:
  // The first `length` bytes of pending_ as the next line.
  LineOutcome take(std::size_t length) {
    std::string line;
    if (length == pending_.size()) {
      line = std::move(pending_);  // the usual case: the line is all that came; a large one is not copied
      pending_.clear();
    } else {
      line = pending_.substr(0, length);
      pending_.erase(0, length);
    }
    scanned_ = 0;
    if (!platform::is_valid_utf8(line)) {
      return {LineOutcome::Status::failed, std::string(platform::invalid_utf8_message)};
    }
    line.resize(platform::trim_white_space_end(line).size());
    return {LineOutcome::Status::line, std::move(line)};
  }

  platform::PipeConnection& connection_;
  std::string pending_;
  std::size_t scanned_ = 0;  // bytes of pending_ known to hold no line feed
  bool ended_ = false;
};

IpcError timeout_error(std::uint32_t effective_timeout) {
  return make_error(ErrorCode::timeout, "no reply from Rariverid within " + std::to_string(effective_timeout) + " ms",
                    std::string(kTimeoutHint));
}

IpcError connection_closed_error() {
  return make_error(ErrorCode::internal, "connection closed by Rariverid", std::string(kConnectionClosedHint));
}

IpcError read_failure(const std::string& pipe_name, const std::string& text) {
  return internal_error("cannot read from " + platform::pipe_display_name(pipe_name) + ": " + text);
}

// Opens the pipe, retrying a missing one and waiting for a busy one.
IpcResult<platform::PipeConnection> open_pipe(const std::string& pipe_name) {
  int retries = 0;
  int waits = 0;
  for (;;) {
    auto opened = platform::open_pipe_connection(pipe_name);
    if (opened) return std::move(*opened);
    const platform::PipeOpenError& error = opened.error();
    switch (error.kind) {
      case platform::PipeOpenFailure::no_pipe:
        if (retries >= kMissingPipeRetries) {
          return rared::fail(
              make_error(ErrorCode::not_running,
                         "Rariverid is not running (no pipe " + platform::pipe_display_name(pipe_name) + ")",
                         std::string(kNotRunningHint)));
        }
        ++retries;
        std::this_thread::sleep_for(kMissingPipePause);
        break;
      case platform::PipeOpenFailure::busy:
        if (waits >= kBusyPipeWaits) {
          return rared::fail(
              make_error(ErrorCode::busy, "every Rariverid pipe instance is busy", std::string(kBusyHint)));
        }
        ++waits;
        // Whether an instance became free is found out by the next attempt.
        (void)platform::wait_for_pipe(pipe_name, kBusyPipeWaitMs);
        break;
      case platform::PipeOpenFailure::other:
        return rared::fail(
            internal_error("cannot open " + platform::pipe_display_name(pipe_name) + ": " + error.error.to_string()));
    }
  }
}

// Opens the pipe and writes the request line.
IpcResult<platform::PipeConnection> open_and_send(const std::string& pipe_name, const std::string& line) {
  auto connection = open_pipe(pipe_name);
  RARED_TRY(connection);
  auto written = connection->write_all(line);
  if (written) return std::move(*connection);
  if (written.error().kind == platform::PipeIoFailure::ended) return rared::fail(connection_closed_error());
  return rared::fail(internal_error("cannot write to " + platform::pipe_display_name(pipe_name) + ": " +
                                    written.error().error.to_string()));
}

// What a worker thread is handed when it starts.
struct WorkerInput {
  WorkerChannel::Sender sender;
  std::string pipe_name;
  std::string line;
  ReplyReader read_reply;
};

WorkerMessage run_request(const WorkerInput& input) {
  auto connection = open_and_send(input.pipe_name, input.line);
  RARED_TRY(connection);
  LineOutcome got = LineReader(*connection).read_line();
  // The application may serve others while the reply is parsed.
  connection->close();
  switch (got.status) {
    case LineOutcome::Status::failed:
      return rared::fail(read_failure(input.pipe_name, got.text));
    case LineOutcome::Status::end:
      return rared::fail(connection_closed_error());
    case LineOutcome::Status::line:
      break;
  }
  auto response = input.read_reply ? input.read_reply(got.text) : deserialize_response_json(got.text);
  if (!response) {
    return rared::fail(make_error(ErrorCode::internal, "malformed reply from Rariverid: " + response.error(),
                                  std::string(kMalformedReplyHint)));
  }
  return std::move(*response);
}

void stream_events(WorkerInput& input) {
  auto connection = open_and_send(input.pipe_name, input.line);
  if (!connection) {
    (void)input.sender.send(rared::fail(std::move(connection).error()));
    return;
  }
  LineReader reader(*connection);
  for (;;) {
    LineOutcome got = reader.read_line();
    if (got.status == LineOutcome::Status::end) break;
    if (got.status == LineOutcome::Status::failed) {
      (void)input.sender.send(rared::fail(read_failure(input.pipe_name, got.text)));
      break;
    }
    auto response = deserialize_response_json(got.text);
    const bool delivered =
        response ? input.sender.send(std::move(*response))
                 : input.sender.send(rared::fail(internal_error("malformed line from Rariverid: " + response.error())));
    if (!delivered) break;
  }
}

// A reply of any length is read whole; when it outgrows memory, what was
// collected is released on the way out and the worker reports that instead.
std::string out_of_memory_text(const std::string& pipe_name) {
  return read_failure(pipe_name, "out of memory").message;
}

// Body of the "pipe" thread: exactly one message. A send fails only when the
// caller has stopped waiting; the outcome is then dropped.
void run_request_worker(WorkerInput input) {
  (void)input.sender.send(within_memory(out_of_memory_text(input.pipe_name), [&] { return run_request(input); }));
}

// Body of the "pipe-stream" thread.
void run_stream_worker(WorkerInput input) {
  auto streamed = within_memory(out_of_memory_text(input.pipe_name), [&]() -> IpcResult<Unit> {
    stream_events(input);
    return Unit{};
  });
  if (!streamed) (void)input.sender.send(rared::fail(std::move(streamed).error()));
  input.sender.close();
}

using WorkerBody = void (*)(WorkerInput);

// Encodes the request and starts its worker: the receiving end and T.
struct StartedWorker {
  WorkerChannel::Receiver receiver;
  std::uint32_t timeout;
};

IpcResult<StartedWorker> start_worker(const char* thread_name, WorkerBody body, const RunContext& ctx, Method method,
                                      std::size_t capacity, ReplyReader read_reply) {
  const std::uint32_t timeout = effective_timeout_ms(ctx.timeout_ms);
  auto [sender, receiver] = WorkerChannel::make(capacity);
  // The thread library takes a copyable callable; the move-only sender rides
  // in a shared box that only the worker opens.
  auto input = std::make_shared<WorkerInput>(WorkerInput{
      std::move(sender), pipe_name_for(ctx), encode_request_line(timeout, std::move(method)), std::move(read_reply)});
  auto started = platform::start_detached_thread(thread_name, [input, body] { body(std::move(*input)); });
  if (!started) return rared::fail(internal_error("cannot start I/O thread: " + started.error().to_string()));
  return StartedWorker{std::move(receiver), timeout};
}

// The first message, or the timeout error when none came by the deadline.
WorkerMessage first_message(WorkerChannel::Receiver& receiver, std::chrono::steady_clock::time_point deadline,
                            std::uint32_t timeout) {
  auto received = receiver.recv_until(deadline);
  if (received.status == WorkerChannel::RecvStatus::message) return std::move(*received.message);
  return rared::fail(timeout_error(timeout));
}

}  // namespace

std::uint32_t effective_timeout_ms(std::uint32_t timeout_ms) {
  return timeout_ms > kMinTimeoutMs ? timeout_ms : kMinTimeoutMs;
}

std::chrono::steady_clock::time_point reply_deadline(std::uint32_t effective_timeout) {
  const auto wait = std::chrono::milliseconds(static_cast<std::int64_t>(effective_timeout) + kDeadlineGraceMs);
  return std::chrono::steady_clock::now() + wait;
}

std::string pipe_name_for(const RunContext& ctx) { return pipe_name_for_suffix(instance_suffix(ctx.instance)); }

std::string encode_request_line(std::uint32_t effective_timeout, Method method) {
  return request_line(Request{kProtocolVersion, effective_timeout, std::move(method)});
}

IpcResult<Response> ipc_call(const RunContext& ctx, Method method, ReplyReader read_reply) {
  auto started =
      start_worker("pipe", run_request_worker, ctx, std::move(method), WorkerChannel::unbounded, std::move(read_reply));
  RARED_TRY(started);
  return first_message(started->receiver, reply_deadline(started->timeout), started->timeout);
}

IpcResult<ResultWithWarning> ipc_request(const RunContext& ctx, Method method, ReplyReader read_reply) {
  auto reply = ipc_call(ctx, std::move(method), std::move(read_reply));
  RARED_TRY(reply);
  return response_to_result(std::move(*reply));
}

WorkerMessage EventStream::first() { return first_message(receiver_, first_deadline_, timeout_ms_); }

std::optional<WorkerMessage> EventStream::next() {
  auto received = receiver_.recv();
  if (received.status == WorkerChannel::RecvStatus::message) return std::move(*received.message);
  return std::nullopt;
}

IpcResult<EventStream> start_event_stream(const RunContext& ctx, methods::EventsSubscribe subscribe) {
  auto started = start_worker("pipe-stream", run_stream_worker, ctx, std::move(subscribe), kEventQueueCapacity, {});
  RARED_TRY(started);
  return EventStream(std::move(started->receiver), started->timeout, reply_deadline(started->timeout));
}

}  // namespace rared::ipc
