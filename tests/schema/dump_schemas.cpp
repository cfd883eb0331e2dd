// Prints every document `describe --schema` knows, one per line as
// NAME <tab> compact JSON, in the printed form (keys sorted), for the
// independent schema checks in check_schemas.py.

#include <cstdio>
#include <string>

#include "cli/commands/describe.h"
#include "json/writer.h"

int main() {
  for (std::string_view name : rared::cli::schema_names()) {
    auto doc = rared::cli::describe_schema(name);
    if (!doc.ok()) {
      std::fprintf(stderr, "no document for %.*s\n", static_cast<int>(name.size()), name.data());
      return 1;
    }
    std::string line(name);
    line += '\t';
    line += rared::json::value_to_json_text(*doc, false, false);
    line += '\n';
    std::fputs(line.c_str(), stdout);
  }
  return 0;
}
