// The end of a command line's output: what it wrote must have reached the standard output (a full disk
// or a closed pipe is a failure, not a success).
#pragma once

#include <string>

namespace rovan::cli {

// Flushes the standard output; empty when everything written reached it, else the system's reason.
std::string ErroreUscitaStandard();

}  // namespace rovan::cli
