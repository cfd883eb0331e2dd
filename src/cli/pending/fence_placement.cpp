// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_fence_create(const RunContext&, FenceCmd::Create) {
  return rared::fail(not_built_yet("fence create"));
}

CommandResult run_fence_move_by_coordinates(const RunContext&, FenceCmd::Move) {
  return rared::fail(not_built_yet("fence move --x/--y"));
}

CommandResult run_fence_resize(const RunContext&, FenceCmd::Resize) {
  return rared::fail(not_built_yet("fence resize"));
}

}  // namespace rared::cli
