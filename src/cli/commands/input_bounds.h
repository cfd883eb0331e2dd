#pragma once
// What the tool holds in memory for each input, and where the limits live.
//
// Every input is read by the same JSON reader (json/reader.h). Its nesting
// budget, json::Reader::kDepthBudget (128), bounds the depth of every value
// that is read, and so every recursion that reads, copies, writes or frees a
// value; a value that is only skipped (an unknown member) is passed over
// without recursion at any depth, keeping one byte per open level. Sizes have
// no limit of their own: an input is held whole, plus what is read from it.
//
//   input                      held at most
//   -------------------------  ------------------------------------------------
//   rule import FILE or -      the bytes of the file or standard input, then
//                              the rule set read from them
//   rule add --json            the argument, then the conditions read from it
//   config check               the bytes of the file, then the configuration
//                              and the lint's findings
//   a reply line               the 8 KiB read buffer (platform/pipe.h) and the
//                              line collected whole, then the reply read from it
//   watch                      the line being read and at most
//                              ipc::kEventQueueCapacity (ipc/client.h) read
//                              events waiting for the printer; when they are
//                              that many the pipe is not read until the printer
//                              catches up, and the application's writes wait
//   log                        see cli/commands/log.h
//
// What is read from JSON costs a small multiple of its text: a json::Value is
// 16 bytes (strings of up to 14 bytes inside it), each array and object is
// built once at its final size, a condition value held before its tag keeps
// only its place in the text, and printed output is written in pieces of
// 64 KiB (json::write_json_text). bench/json_memory.sh measures the peak on
// large inputs: under ten times their size.
//
// Any path that is not a folder is read as a stream to its end: a regular
// file, a FIFO, a device. Nothing bounds such a stream, as nothing bounds
// standard input, which is read to its end whatever it is.
//
// An input that outgrows memory ends its command with the internal error
// "cannot read {what}: out of memory" (reading_input below; for replies the
// pipe worker in ipc/client.cpp), never with an abort.

#include <string>
#include <type_traits>
#include <string_view>
#include <utility>

#include "ipc/error.h"

namespace rared::cli {

// Runs `work`, which reads the input `what` and works on what it read; an
// allocation failure inside it ends with "cannot read {what}: out of memory".
template <class Work>
std::invoke_result_t<Work> reading_input(std::string_view what, Work&& work) {
  return ipc::within_memory("cannot read " + std::string(what) + ": out of memory", std::forward<Work>(work));
}

}  // namespace rared::cli
