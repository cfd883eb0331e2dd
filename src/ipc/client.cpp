#include "ipc/client.h"

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "ipc/instance.h"
#include "ipc/request.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace rared::ipc {

namespace {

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
      if (newline != std::string::npos) {
        std::string line;
        if (newline + 1 == pending_.size()) {
          line = std::move(pending_);  // the usual case: the line is all that came; a large one is not copied
          pending_.clear();
        } else {
          line = pending_.substr(0, newline + 1);
          pending_.erase(0, newline + 1);
        }
        scanned_ = 0;
        return finish(std::move(line));
      }
      scanned_ = pending_.size();
      if (ended_) {
        if (pending_.empty()) return {LineOutcome::Status::end, {}};
        std::string line = std::move(pending_);
        pending_.clear();
        scanned_ = 0;
        return finish(std::move(line));
      }
      char chunk[platform::kPipeReadBufferSize];
      auto got = connection_.read_some(chunk, sizeof chunk);
      if (!got) {
        // A pipe that has been ended or is being closed is the end of the stream.
        if (got.error().kind == platform::PipeIoFailure::ended) {
          ended_ = true;
          continue;
        }
        return {LineOutcome::Status::failed, got.error().error.to_string()};
      }
      if (*got == 0) {
        ended_ = true;
        continue;
      }
      pending_.append(chunk, *got);
    }
  }

 private:
  static LineOutcome finish(std::string line) {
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

std::optional<IpcError> write_request(platform::PipeConnection& connection, const std::string& display_name,
                                      const std::string& line) {
  auto written = connection.write_all(line);
  if (written) return std::nullopt;
  if (written.error().kind == platform::PipeIoFailure::ended) return connection_closed_error();
  return internal_error("cannot write to " + display_name + ": " + written.error().error.to_string());
}

IpcError read_failure(const std::string& display_name, const std::string& text) {
  return internal_error("cannot read from " + display_name + ": " + text);
}

WorkerMessage run_request(const std::string& pipe_name, const std::string& line, const ReplyReader& read_reply) {
  auto connection = open_pipe(pipe_name);
  RARED_TRY(connection);
  const std::string display_name = platform::pipe_display_name(pipe_name);
  if (auto error = write_request(*connection, display_name, line)) {
    connection->close();
    return rared::fail(std::move(*error));
  }
  LineOutcome got = LineReader(*connection).read_line();
  connection->close();
  switch (got.status) {
    case LineOutcome::Status::failed:
      return rared::fail(read_failure(display_name, got.text));
    case LineOutcome::Status::end:
      return rared::fail(connection_closed_error());
    case LineOutcome::Status::line:
      break;
  }
  auto response = read_reply ? read_reply(got.text) : deserialize_response_json(got.text);
  if (!response) {
    return rared::fail(make_error(ErrorCode::internal, "malformed reply from Rariverid: " + response.error(),
                                  std::string(kMalformedReplyHint)));
  }
  return std::move(*response);
}

// A reply of any length is read whole; when it outgrows memory, what was
// collected is released on the way out and the failure names the pipe.
IpcError out_of_memory(const std::string& pipe_name) {
  return read_failure(platform::pipe_display_name(pipe_name), "out of memory");
}

WorkerMessage run_request_within_memory(const std::string& pipe_name, const std::string& line,
                                        const ReplyReader& read_reply) {
  try {
    return run_request(pipe_name, line, read_reply);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return rared::fail(out_of_memory(pipe_name));
}

// What a worker thread is handed when it starts.
struct WorkerInput {
  WorkerSender sender;
  std::string pipe_name;
  std::string line;
  ReplyReader read_reply;
};

using WorkerBody = void (*)(WorkerInput);

rared::Status<IpcError> start_worker(const char* thread_name, WorkerBody body, WorkerInput input_now) {
  // The thread library takes a copyable callable; the move-only sender rides
  // in a shared box that only the worker opens.
  auto input = std::make_shared<WorkerInput>(std::move(input_now));
  auto started = platform::start_detached_thread(thread_name, [input, body] { body(std::move(*input)); });
  if (!started) return rared::fail(internal_error("cannot start I/O thread: " + started.error().to_string()));
  return rared::Unit{};
}

void run_request_worker(WorkerInput input) {
  WorkerMessage outcome = run_request_within_memory(input.pipe_name, input.line, input.read_reply);
  // Fails only when the caller has stopped waiting; the outcome is then dropped.
  (void)input.sender.send(std::move(outcome));
}

void run_stream_worker(WorkerInput input) {
  event_stream_worker_main(std::move(input.sender), std::move(input.pipe_name), std::move(input.line));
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

IpcError timeout_error(std::uint32_t effective_timeout) {
  return make_error(ErrorCode::timeout, "no reply from Rariverid within " + std::to_string(effective_timeout) + " ms",
                    std::string(kTimeoutHint));
}

IpcError connection_closed_error() {
  return make_error(ErrorCode::internal, "connection closed by Rariverid", std::string(kConnectionClosedHint));
}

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

void request_worker_main(WorkerSender sender, std::string pipe_name, std::string request_line) {
  WorkerMessage outcome = run_request_within_memory(pipe_name, request_line, {});
  // Fails only when the caller has stopped waiting; the outcome is then dropped.
  (void)sender.send(std::move(outcome));
}

namespace {

void stream_events(WorkerSender& sender, const std::string& pipe_name, const std::string& request_line) {
  auto connection = open_pipe(pipe_name);
  if (!connection) {
    (void)sender.send(rared::fail(std::move(connection).error()));
    return;
  }
  const std::string display_name = platform::pipe_display_name(pipe_name);
  if (auto error = write_request(*connection, display_name, request_line)) {
    connection->close();
    (void)sender.send(rared::fail(std::move(*error)));
    return;
  }
  LineReader reader(*connection);
  for (;;) {
    LineOutcome got = reader.read_line();
    if (got.status == LineOutcome::Status::end) break;
    if (got.status == LineOutcome::Status::failed) {
      (void)sender.send(rared::fail(read_failure(display_name, got.text)));
      break;
    }
    auto response = deserialize_response_json(got.text);
    const bool delivered =
        response ? sender.send(std::move(*response))
                 : sender.send(rared::fail(internal_error("malformed line from Rariverid: " + response.error())));
    if (!delivered) break;
  }
  connection->close();
}

}  // namespace

void event_stream_worker_main(WorkerSender sender, std::string pipe_name, std::string request_line) {
  bool out_of_memory_seen = false;
  try {
    stream_events(sender, pipe_name, request_line);
  } catch (const std::bad_alloc&) {
    out_of_memory_seen = true;
  } catch (const std::length_error&) {
    out_of_memory_seen = true;
  }
  if (out_of_memory_seen) (void)sender.send(rared::fail(out_of_memory(pipe_name)));
  sender.close();
}

IpcResult<Response> ipc_call(const RunContext& ctx, Method method) { return ipc_call(ctx, std::move(method), {}); }

IpcResult<Response> ipc_call(const RunContext& ctx, Method method, ReplyReader read_reply) {
  const std::uint32_t timeout = effective_timeout_ms(ctx.timeout_ms);
  std::string pipe_name = pipe_name_for(ctx);
  std::string line = encode_request_line(timeout, std::move(method));
  auto [sender, receiver] = WorkerChannel::make();
  auto started =
      start_worker("pipe", run_request_worker,
                   WorkerInput{std::move(sender), std::move(pipe_name), std::move(line), std::move(read_reply)});
  RARED_TRY(started);
  auto received = receiver.recv_until(reply_deadline(timeout));
  if (received.status == WorkerChannel::RecvStatus::message) return std::move(*received.message);
  return rared::fail(timeout_error(timeout));
}

IpcResult<ResultWithWarning> ipc_request(const RunContext& ctx, Method method) {
  return ipc_request(ctx, std::move(method), {});
}

IpcResult<ResultWithWarning> ipc_request(const RunContext& ctx, Method method, ReplyReader read_reply) {
  auto reply = ipc_call(ctx, std::move(method), std::move(read_reply));
  RARED_TRY(reply);
  return response_to_result(std::move(*reply));
}

WorkerMessage EventStream::first() {
  auto received = receiver_.recv_until(first_deadline_);
  if (received.status == WorkerChannel::RecvStatus::message) return std::move(*received.message);
  return rared::fail(timeout_error(timeout_ms_));
}

std::optional<WorkerMessage> EventStream::next() {
  auto received = receiver_.recv();
  if (received.status == WorkerChannel::RecvStatus::message) return std::move(*received.message);
  return std::nullopt;
}

IpcResult<EventStream> start_event_stream(const RunContext& ctx, methods::EventsSubscribe subscribe) {
  const std::uint32_t timeout = effective_timeout_ms(ctx.timeout_ms);
  std::string pipe_name = pipe_name_for(ctx);
  std::string line = encode_request_line(timeout, std::move(subscribe));
  auto [sender, receiver] = WorkerChannel::make(kEventQueueCapacity);
  auto started = start_worker("pipe-stream", run_stream_worker,
                              WorkerInput{std::move(sender), std::move(pipe_name), std::move(line), {}});
  RARED_TRY(started);
  return EventStream(std::move(receiver), timeout, reply_deadline(timeout));
}

}  // namespace rared::ipc
