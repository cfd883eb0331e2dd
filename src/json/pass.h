#pragma once
// Reading a value without keeping it: for pull passes that take a few members
// out of a large text and must fail on it exactly as building the whole value
// would.

#include "json/reader.h"

namespace rared::json {

// Reads the next value as read_value does, with the same checks, nesting
// budget and failure messages and positions, but builds nothing. (skip_value
// is quicker but checks less: it accepts lone surrogate escapes, numbers out of
// range and nesting beyond the budget.)
bool pass_value(Reader& r);

}  // namespace rared::json
