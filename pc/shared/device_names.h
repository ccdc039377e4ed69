// DOS's device names, the same on both PCs: a name DOS would take for a
// device opens no file, whatever the folder holds.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

// Whether the name's last part, without its extension and in any case, is
// CON, AUX, PRN, NUL, COM1 to COM4, LPT1 to LPT3 or CLOCK$: DOS opens the
// device of that name in any folder and with any extension.
bool IsDeviceName(const ShortString& name);
