#pragma once
// The process entry: parse the command line, read the global options, run the
// command, print its outcome and choose the exit code.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace rared::cli {

// Runs one command line and ends the process with its exit code.
int main_entry(int argc, char** argv);

// Runs the command line `args` (without the program name): prints the outcome
// and returns the exit code.
int run_main(const std::vector<std::string>& args);

// The catalog's members in print order: cli, protocol, exitCodes, errorCodes,
// commands, schemas, notes (those present), then the rest in key order.
std::vector<std::pair<std::string_view, const json::Value*>> describe_key_order_iter(const json::Object& catalog);

// The indented catalog with its members in print order and its rows of
// records one per line; no final line break. A non-object value is written
// as plain indented JSON.
std::string catalog_layout_text(const json::Value& catalog);

}  // namespace rared::cli
