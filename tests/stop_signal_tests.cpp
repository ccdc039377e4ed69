// A stop signal ends the run at the next call into the PC with one line on
// the blocks still held and death by the signal; a second one soon after is
// the same request, while one that comes after a second of waiting ends the
// process at once.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "gfx/xms.h"
#include "pc/dos.h"
#include "pc/emu/machine/stop_signals.h"
#include "tests/support/child_process.h"
#include "tests/support/machine_fixture.h"

namespace {

class StopSignalTest : public PcTest {};

void SayRestored() { (void)!write(2, "restored at once\n", 17); }

TEST_F(StopSignalTest, TheRunEndsAtTheNextCallWithTheBlocksInOneLine) {
  struct Case {
    int blocksKb[3];
    const char* line;
  };
  for (Case c : {Case{{0, 0, 0}, "pc: stopped by SIGTERM\n"},
                 Case{{640, 0, 0}, "pc: stopped by SIGTERM; 1 XMS block (640 KB) was in use\n"},
                 Case{{640, 126, 478}, "pc: stopped by SIGTERM; 3 XMS blocks (1,244 KB) were in use\n"}}) {
    SCOPED_TRACE(c.line);
    ChildResult r = RunInChild([&] {
      emu::InstallStopSignals(SayRestored);
      XmsDetect();
      for (int kb : c.blocksKb)
        if (kb > 0) XmsAlloc(static_cast<uint16_t>(kb));
      raise(SIGTERM);
      raise(SIGTERM);  // at once after the first: one request
      KeyPressed();
    });
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_EQ(r.output, c.line);
  }
}

TEST_F(StopSignalTest, ASignalASecondAfterOneNotActedOnEndsTheProcessAtOnce) {
  ChildResult r = RunInChild([] {
    emu::InstallStopSignals(SayRestored);
    raise(SIGINT);  // and no call into the PC: a program stuck in a loop of its own
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    raise(SIGQUIT);
  });
  EXPECT_EQ(r.signal, SIGQUIT);
  EXPECT_EQ(r.output, "restored at once\n");
}

}  // namespace
