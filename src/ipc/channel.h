#pragma once
// A first-in, first-out channel between one worker thread (the sending end)
// and the thread that waits for it (the receiving end). A receive yields a
// message, or reports that the deadline passed, or that the sender is gone and
// nothing is left (disconnected). A send fails once the receiver is gone, so a
// worker whose caller stopped waiting drops its outcome.
//
// A channel made with a capacity holds at most that many messages: a send to
// a full channel waits until the receiver takes one (or is gone), so a worker
// that produces faster than its receiver consumes is held back, and nothing is
// dropped.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace rared::ipc {

template <class T>
class Channel {
  struct State {
    explicit State(std::size_t cap) : capacity(cap) {}
    std::mutex mutex;
    std::condition_variable ready;  // a message was queued, or the sender left
    std::condition_variable room;   // a message was taken, or the receiver left
    std::deque<T> queue;
    const std::size_t capacity;
    bool sender_alive = true;
    bool receiver_alive = true;
  };

  // One end of the channel: move-only; closing it (also on destruction, and
  // when another end is moved in) lets the other end know it is gone.
  template <void (*Leave)(State&)>
  class End {
   public:
    End() = default;
    explicit End(std::shared_ptr<State> s) : state_(std::move(s)) {}
    End(End&&) noexcept = default;
    End& operator=(End&& other) noexcept {
      if (this != &other) {
        close();
        state_ = std::move(other.state_);
      }
      return *this;
    }
    ~End() { close(); }

    void close() {
      if (!state_) return;
      Leave(*state_);
      state_.reset();
    }

   protected:
    std::shared_ptr<State> state_;
  };

  static void sender_leaves(State& state) {
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.sender_alive = false;
    }
    state.ready.notify_all();
  }

  static void receiver_leaves(State& state) {
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.receiver_alive = false;
      state.queue.clear();
    }
    state.room.notify_all();
  }

 public:
  class Sender : public End<&Channel::sender_leaves> {
    using Base = End<&Channel::sender_leaves>;
    using Base::state_;

   public:
    using Base::Base;

    // Waits while the channel is full. False when the receiving end is gone;
    // the message is then dropped.
    bool send(T message) {
      if (!state_) return false;
      {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->room.wait(lock, [this] { return !state_->receiver_alive || state_->queue.size() < state_->capacity; });
        if (!state_->receiver_alive) return false;
        state_->queue.push_back(std::move(message));
      }
      state_->ready.notify_one();
      return true;
    }
  };

  enum class RecvStatus { message, timed_out, disconnected };

  struct Received {
    RecvStatus status = RecvStatus::disconnected;
    std::optional<T> message;
  };

  class Receiver : public End<&Channel::receiver_leaves> {
    using Base = End<&Channel::receiver_leaves>;
    using Base::state_;

   public:
    using Base::Base;

    // Waits until a message is queued, the sender is gone, or the deadline
    // (monotonic clock) passes.
    Received recv_until(std::chrono::steady_clock::time_point deadline) {
      std::unique_lock<std::mutex> lock(state_->mutex);
      const bool woke =
          state_->ready.wait_until(lock, deadline, [this] { return !state_->queue.empty() || !state_->sender_alive; });
      if (!woke) return {RecvStatus::timed_out, std::nullopt};
      return take(lock);
    }

    // Waits without a deadline.
    Received recv() {
      std::unique_lock<std::mutex> lock(state_->mutex);
      state_->ready.wait(lock, [this] { return !state_->queue.empty() || !state_->sender_alive; });
      return take(lock);
    }

   private:
    Received take(std::unique_lock<std::mutex>&) {
      if (state_->queue.empty()) return {RecvStatus::disconnected, std::nullopt};
      Received r{RecvStatus::message, std::move(state_->queue.front())};
      state_->queue.pop_front();
      state_->room.notify_one();
      return r;
    }
  };

  static constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

  static std::pair<Sender, Receiver> make(std::size_t capacity = unbounded) {
    auto state = std::make_shared<State>(capacity == 0 ? 1 : capacity);
    return {Sender(state), Receiver(state)};
  }
};

}  // namespace rared::ipc
