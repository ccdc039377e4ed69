// The test fixture's frontend and a fresh machine per test.
#include "tests/support/machine_fixture.h"

#include <cstdio>

#include "gfx/frame.h"
#include "gfx/library_state.h"

void TestFrontend::ConsoleWrite(const std::string& bytes) {
  console += bytes;
  if (!echoToStdout) return;
  if (video().Mode() != emu::VideoView::TextMode)
    std::fputs("[graphics] ", stdout);  // text written over a graphics screen
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

emu::Frontend::Key TestFrontend::WaitKey() {
  if (keys.empty()) {
    std::fprintf(stderr, "test: the program waits for a key and none is queued\n");
    emu::PowerOff(3);
  }
  Key key = keys.front();
  keys.pop_front();
  return key;
}

std::string TestFrontend::ReadLine() {
  if (lines.empty()) {
    std::fprintf(stderr, "test: the program reads a line and none is queued\n");
    emu::PowerOff(3);
  }
  std::string line = lines.front();
  lines.pop_front();
  return line;
}

void PcTest::Start(const emu::MachineConfig& config) {
  machine_ = std::make_unique<emu::Machine>(config);
  frontend_ = TestFrontend();
  frontend_.windowSets = &machine_->video().WindowSets();
  emu::SwitchOn(*machine_, &frontend_);
  ResetLibraryState();
}

uint16_t PcTest::FramePixel(uint32_t x, uint32_t y) {
  const uint8_t* block = machine_->XmsData(FrameHandle);
  if (block == nullptr) {
    ADD_FAILURE() << "no frame block";
    return 0;
  }
  uint32_t at = y * 1280 + x * 2;
  return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}
