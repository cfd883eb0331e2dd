#pragma once
// The fake application's demo mode: a stand-in that keeps answering the usual
// read-only requests from one sample desktop file until it is stopped. A test
// and demo aid, so that the tool can be tried by hand without the real
// application.

#include <string>
#include <vector>

namespace rared::testing {

// args: INSTANCE DESKTOP.json [RECORD-FILE]. Returns the exit status.
int run_demo_mode(const std::vector<std::string>& args);

}  // namespace rared::testing
