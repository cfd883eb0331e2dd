#pragma once
// Reply readers that keep only what a command needs of a result, picked out
// while the reply line is read: the reply record member for member, with the
// result read by the command's own `read_pulled` (see ipc::ReplyReader). It
// must fail exactly where and as the plain value reader would.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ipc/client.h"
#include "json/pass.h"
#include "json/record.h"

namespace rared::cli {

// A result type that reads itself from the reply.
template <class R>
concept PulledResult = requires(R& result, json::Reader& r) {
  { result.read_pulled(r) } -> std::same_as<bool>;
};

template <class R>
struct PulledReply {
  bool ok = false;
  R result;  // R reads null as absent itself
  std::optional<ipc::IpcError> error;
  std::optional<std::string> warning;
};

// Reads a reply line into a Response whose result is to_value(result), or
// absent when to_value gives nullopt. `result` is the R to read into (it may
// carry what the codec needs).
template <class R, class ToValue>
rared::Result<ipc::Response, std::string> read_pulled_reply(std::string_view text, R result, ToValue to_value) {
  json::Reader r(text);
  PulledReply<R> reply;
  reply.result = std::move(result);
  if (!json::read(r, reply) || !r.finish()) return rared::fail(r.error_text());
  ipc::Response response;
  response.ok = reply.ok;
  response.result = to_value(reply.result);
  response.error = std::move(reply.error);
  response.warning = std::move(reply.warning);
  return response;
}

// The start of a pulled result that reads like an optional json::Value: null
// is absent, and a value of another shape than `open` ('[' or '{') is passed
// over whole, with the same checks. read_body reads a value of that shape.
template <class ReadBody>
bool read_pulled_result(json::Reader& r, bool& present, char open, ReadBody read_body) {
  if (r.failed()) return false;
  present = r.peek() != 'n';
  if (!present) return r.read_null();
  if (r.peek() != open) return json::pass_value(r);
  return read_body();
}

// The reply reader of the per-fence requests of a batch: the result keeps only
// `changed`, and only when it is true (null and absent stay absent).
rared::Result<ipc::Response, std::string> read_changed_only(std::string_view text);

}  // namespace rared::cli

namespace rared::json {

template <cli::PulledResult R>
struct Codec<R> {
  static bool read(Reader& r, R& out) { return out.read_pulled(r); }
};

template <class R>
struct Record<cli::PulledReply<R>> {
  static constexpr std::string_view name = Record<ipc::Response>::name;
  static constexpr auto fields = std::make_tuple(field("ok", &cli::PulledReply<R>::ok),
                                                 field("result", &cli::PulledReply<R>::result, Need::Defaulted),
                                                 field("error", &cli::PulledReply<R>::error, Need::Defaulted),
                                                 field("warning", &cli::PulledReply<R>::warning, Need::Defaulted));
};

}  // namespace rared::json
