#pragma once
// The pipe client: the only code that talks to the running application.
//
// Every request opens a fresh connection on a detached worker thread named
// "pipe", writes one request line, reads one reply line and passes the outcome
// back over a channel; the caller waits until T + 1,500 ms after the worker
// started (T: the time-out, at least 100 ms) and then gives up with a timeout
// error. A reply that comes later is dropped by the worker. `watch` holds one
// long-lived connection on a worker named "pipe-stream" instead.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ipc/channel.h"
#include "ipc/error.h"
#include "ipc/method.h"
#include "ipc/response.h"
#include "ipc/run_context.h"

namespace rared::ipc {

// What a worker sends: one reply line read as a Response, or why there is none.
using WorkerMessage = IpcResult<Response>;
using WorkerChannel = Channel<WorkerMessage>;

// Event lines read ahead of the printer at most; past that the stream worker
// stops reading the pipe until the printer has caught up.
inline constexpr std::size_t kEventQueueCapacity = 64;

// The time-out sent as timeoutMs: the given one, raised to at least 100 ms.
std::uint32_t effective_timeout_ms(std::uint32_t timeout_ms);

// now + T + 1,500 ms on the monotonic clock.
std::chrono::steady_clock::time_point reply_deadline(std::uint32_t effective_timeout);

// "\\.\pipe\Rariverid" and the instance suffix of the run.
std::string pipe_name_for(const RunContext& ctx);

// The request line (JSON and a line feed) with protocol 1 and timeoutMs T.
std::string encode_request_line(std::uint32_t effective_timeout, Method method);

// Reads one reply line (the line rules already applied) into a Response; the
// error is the reader's message with its location. The plain one is
// deserialize_response_json; a command that needs only a little of a large
// result can pick it out while the line is read instead. A reader runs on the
// worker thread, which may outlive the caller's wait: it must own what it uses.
using ReplyReader = std::function<rared::Result<Response, std::string>(std::string_view)>;

// One request: the parsed reply (which may itself report a failure), or a
// transport error. The pipe is opened with retries: a missing pipe 5 times
// 50 ms apart, a busy one waited for up to 4 times 2,000 ms (independent
// counters); then not_running, busy or internal "cannot open {}: {}". Running
// out of memory while reading or parsing the reply gives internal "cannot
// read from {pipe}: out of memory".
IpcResult<Response> ipc_call(const RunContext& ctx, Method method, ReplyReader read_reply = {});

// ipc_call, then response_to_result for a received reply; a transport error is
// returned unchanged.
IpcResult<ResultWithWarning> ipc_request(const RunContext& ctx, Method method, ReplyReader read_reply = {});

// An event stream started on its "pipe-stream" worker.
class EventStream {
 public:
  EventStream(WorkerChannel::Receiver receiver, std::uint32_t effective_timeout,
              std::chrono::steady_clock::time_point first_deadline)
      : receiver_(std::move(receiver)), timeout_ms_(effective_timeout), first_deadline_(first_deadline) {}

  // The subscription's reply, waited for until T + 1,500 ms after the start;
  // the timeout error when nothing came or the worker ended silently.
  WorkerMessage first();

  // The next line's outcome without a deadline; nullopt once the worker has
  // ended and every message has been taken (the stream is over).
  std::optional<WorkerMessage> next();

  std::uint32_t timeout_ms() const { return timeout_ms_; }

 private:
  WorkerChannel::Receiver receiver_;
  std::uint32_t timeout_ms_;
  std::chrono::steady_clock::time_point first_deadline_;
};

// Encodes events.subscribe and starts the "pipe-stream" worker, which opens
// the pipe and writes the line as ipc_call does (a failure there is the
// stream's only message), then sends every reply line's outcome in order: an
// unreadable line is reported as internal "malformed line from Rariverid: {}"
// and reading goes on; running out of memory ends the stream as in ipc_call.
// The end of the stream shows only as the channel's disconnection; the worker
// waits while kEventQueueCapacity lines are unread. Fails with "cannot start
// I/O thread: {}".
IpcResult<EventStream> start_event_stream(const RunContext& ctx, methods::EventsSubscribe subscribe);

}  // namespace rared::ipc
