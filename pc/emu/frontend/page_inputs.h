// What the web frontend and its page (web/page.js) agree on: the kinds of
// input the page hands over, also the kind a program waits for. The page's
// copy is made from this one (tools/web/page_tables.cpp).
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif

namespace emu {

enum PageInput : int { AnyPageInput = 0, KeyInput = 1, MouseInput = 2, LineInput = 3 };

struct PageInputName {
  const char* name;
  PageInput kind;
};
inline constexpr PageInputName PageInputs[] = {{"key", KeyInput}, {"mouse", MouseInput}, {"line", LineInput}};

}  // namespace emu
