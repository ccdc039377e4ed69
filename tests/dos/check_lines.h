// The DOS test programs' report: a line "ok   <what>" or "FAIL <what> (saw
// <value>)" for each check, then "<n> passed, <m> failed".
#pragma once
#include <stdint.h>

#include "pc/runtime.h"

namespace check_lines {
inline uint16_t passed, failed;
}  // namespace check_lines

inline void Check(bool ok, const char* what, int32_t seen = 0) {
  ShortString line(ok ? "ok   " : "FAIL ");
  line.Append(what);
  if (!ok) line.Append(" (saw ").AppendDecimal(seen).Append(")");
  WriteLn(line);
  ok ? ++check_lines::passed : ++check_lines::failed;
}

// The last line; the program's exit code: 0 when every check passed.
inline int CheckSummary() {
  using check_lines::failed, check_lines::passed;
  WriteLn(ShortString().AppendDecimal(passed).Append(" passed, ").AppendDecimal(failed).Append(" failed"));
  return failed == 0 ? 0 : 1;
}
