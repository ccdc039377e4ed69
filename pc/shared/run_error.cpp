// The run-time error line and the cleanup registration, the same on both
// PCs; each port's RunError calls them, then ends the program its own way.
#include "pc/shared/run_error.h"

#include "pc/runtime.h"

namespace {
void (*errorCleanup)();

const char* RunErrorName(uint8_t code) {
  switch (code) {
    case 100:
      return "disk read error";
    case 203:
      return "heap overflow error";
    default:
      return "error";
  }
}
}  // namespace

void SetErrorCleanup(void (*cleanup)()) { errorCleanup = cleanup; }

void RunErrorCleanup() {
  if (errorCleanup == nullptr) return;
  void (*cleanup)() = errorCleanup;
  errorCleanup = nullptr;
  cleanup();
}

ShortString RunErrorLine(uint8_t code) {
  return ShortString("Runtime error ").AppendDecimal(code).Append(": ").Append(RunErrorName(code));
}
