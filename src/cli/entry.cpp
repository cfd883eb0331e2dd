#include "cli/entry.h"

#include <cstdio>
#include <cstring>

namespace rared::cli {

int main_entry(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
    std::fputs("rared-avi 0.2.2\n", stdout);
    return 0;
  }
  std::fputs("rared-avi: a command is required\n", stderr);
  return 2;
}

}  // namespace rared::cli
