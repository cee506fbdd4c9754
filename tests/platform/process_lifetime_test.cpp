#include "platform/process_lifetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace rovan {
namespace {

// Ends the process with its code when destroyed: a child that exits 0 did not destroy it.
struct EsceSeDistrutto {
  explicit EsceSeDistrutto(int c) : codice(c) {}
  int codice;
  ~EsceSeDistrutto() { _exit(codice); }
};

TEST(ProcessLifetime, PerProcessOutlivesTheExitHandlers) {
  EXPECT_EXIT(
      {
        static PerProcess<EsceSeDistrutto> valore(3);
        EXPECT_EQ(valore->codice, 3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Tells, as it is destroyed, whether the process was then seen as ending: exit status 0 when it was.
struct VedeLaFine {
  ~VedeLaFine() { _exit(ProcessEnding() ? 0 : 6); }
};

// A static built before the watch starts is destroyed after the watch has seen the process end, as a
// library finaliser, which runs after every exit handler, is.
TEST(ProcessLifetime, EndingIsSeenOnceTheExitHandlersRun) {
  EXPECT_EXIT(
      {
        static VedeLaFine vede;
        WatchProcessEnd();
        WatchProcessEnd();  // the second call changes nothing
        if (ProcessEnding()) _exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rovan
