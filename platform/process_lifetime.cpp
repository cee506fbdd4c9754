#include "platform/process_lifetime.h"

#include <cstdlib>

namespace rovan {
namespace {

// Plain flags: nothing to destroy, so they outlive every exit handler.
bool watching = false;
bool ending = false;

void MarkEnding() { ending = true; }

}  // namespace

void WatchProcessEnd() {
  if (watching) return;
  // The process had started before this registration, so exit runs the handler before the finalisers of
  // the loaded libraries, which come last.
  watching = std::atexit(MarkEnding) == 0;
}

bool ProcessEnding() { return ending; }

}  // namespace rovan
