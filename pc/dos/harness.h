// Scripted runs on DOS: the harness build of a program takes its keys and
// lines from E:\EVENTS.TXT (made from the script by tools/run_dos.sh),
// saves snapshots of video memory as E:\Snnnn.RAW and its exit code in
// E:\EXIT.TXT. Everything else is the real program on the real drivers.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

// True when the harness has events (a scripted run); false otherwise.
bool HarnessActive();
// The next key event: taken (ReadKey) or only announced (KeyPressed).
bool HarnessKeyTest();
void HarnessKey(uint8_t& ascii, uint8_t& scan);
void HarnessLine(ShortString& line);
void HarnessExitCode(uint8_t code);
