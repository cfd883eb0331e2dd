#pragma once
// Failures are values: every operation that can fail returns a Result holding
// either its value or its error. No exception crosses a module boundary.

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace rared {

template <class E>
struct Unexpected {
  E error;
};

template <class E>
Unexpected<std::decay_t<E>> fail(E&& e) {
  return {std::forward<E>(e)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  using value_type = T;
  using error_type = E;

  Result(T v) : v_(std::in_place_index<0>, std::move(v)) {}  // NOLINT: implicit by design
  template <class U>
  Result(Unexpected<U> e) : v_(std::in_place_index<1>, E(std::move(e.error))) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & {
    assert(!ok());
    return std::get<1>(v_);
  }
  const E& error() const& {
    assert(!ok());
    return std::get<1>(v_);
  }
  E&& error() && {
    assert(!ok());
    return std::get<1>(std::move(v_));
  }

 private:
  std::variant<T, E> v_;
};

// A Result without a value: success or an error.
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

template <class E = std::string>
using Status = Result<Unit, E>;

// Returns from the enclosing function with the error of EXPR (a Result, named
// or made on the spot) when it holds one; the function's own Result must take
// that error. For the common case of forwarding a failure unchanged: a site
// that adds context to the error writes its own `if`.
//
//   auto reply = client.call(request);
//   RARED_TRY(reply);
//   use(*reply);
#define RARED_TRY(expr)                                                                 \
  do {                                                                                  \
    auto&& rared_try_result_ = (expr);                                                  \
    if (!rared_try_result_) return ::rared::fail(std::move(rared_try_result_).error()); \
  } while (false)

}  // namespace rared
