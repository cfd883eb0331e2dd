#pragma once

namespace rared::cli {

// Runs one command line and returns the process exit code.
int main_entry(int argc, char** argv);

}  // namespace rared::cli
