#pragma once
// Shared state of a started child process (one implementation per platform).

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"

namespace rared::e2e {

struct Process::Impl {
  std::mutex mutex;
  std::condition_variable changed;
  std::string out;
  std::string err;
  bool out_closed = false;
  bool stop_reading_out = false;  // the reader closes standard output after its next read
  std::thread out_reader;
  std::thread err_reader;
  std::thread in_writer;

  // Platform part.
  struct Native;
  std::unique_ptr<Native> native;

  Impl();
  ~Impl();
  bool running();
  void terminate();
  // The exit code, or nullopt when the child is still running after `timeout_ms`.
  std::optional<int> wait_exit(int timeout_ms);
  void join_streams() {
    for (std::thread* t : {&out_reader, &err_reader, &in_writer}) {
      if (t->joinable()) t->join();
    }
  }
};

}  // namespace rared::e2e
