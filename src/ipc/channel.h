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

 public:
  class Sender {
   public:
    Sender() = default;
    explicit Sender(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
      if (this != &other) {
        close();
        state_ = std::move(other.state_);
      }
      return *this;
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { close(); }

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

    void close() {
      if (!state_) return;
      {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->sender_alive = false;
      }
      state_->ready.notify_all();
      state_.reset();
    }

   private:
    std::shared_ptr<State> state_;
  };

  enum class RecvStatus { message, timed_out, disconnected };

  struct Received {
    RecvStatus status = RecvStatus::disconnected;
    std::optional<T> message;
  };

  class Receiver {
   public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<State> s) : state_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
      if (this != &other) {
        close();
        state_ = std::move(other.state_);
      }
      return *this;
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { close(); }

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

    void close() {
      if (!state_) return;
      {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->receiver_alive = false;
        state_->queue.clear();
      }
      state_->room.notify_all();
      state_.reset();
    }

   private:
    Received take(std::unique_lock<std::mutex>&) {
      if (state_->queue.empty()) return {RecvStatus::disconnected, std::nullopt};
      Received r{RecvStatus::message, std::move(state_->queue.front())};
      state_->queue.pop_front();
      state_->room.notify_one();
      return r;
    }

    std::shared_ptr<State> state_;
  };

  static constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

  static std::pair<Sender, Receiver> make(std::size_t capacity = unbounded) {
    auto state = std::make_shared<State>(capacity == 0 ? 1 : capacity);
    return {Sender(state), Receiver(state)};
  }
};

}  // namespace rared::ipc
