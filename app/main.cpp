/*
 * Forwards argc and argv to the CLI entry and returns its result.
 */
#include "cli/entry.h"

int main(int argc, char** argv) { return rared::cli::main_entry(argc, argv); }
