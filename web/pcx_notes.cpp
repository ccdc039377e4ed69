// The page's English line below pixo's own for a picture it could not load:
// pixo's calls of LoadPcx come here in the web build (-DLoadPcx=PageLoadPcx
// on pixo.cpp), which asks the library and tells the page what went wrong.
#include <emscripten.h>
#include <stdint.h>

#include <string>

#include "gfx/pcx.h"

// clang-format off
// The line shown below the program's next console line (none: 0 bytes).
EM_JS(void, PageNoteBelowNextLine, (const char* bytes, int length), {
  Module.page.noteBelowNextLine(HEAPU8.slice(bytes, bytes + length));
});
// clang-format on

namespace {
void NoteBelowNextLine(const std::string& text) {
  PageNoteBelowNextLine(text.data(), static_cast<int>(text.size()));
}

std::string Why(uint8_t code, const ImageRecord& image) {
  switch (code) {
    case 1:
      return "there is no such file (open one with \"Open a PCX...\" or drop it on the page)";
    case 2:
      return "it is not a 256-colour PCX picture (8 bits per pixel, run-length coded, version 5)";
    case 3: {
      uint64_t needKb = uint64_t{image.Width} * image.Height * 2 / 1024 + 1;
      return "it is too large: " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
             " needs " + std::to_string(needKb) + " KB, more than the largest free block of extended memory";
    }
    case 4:
      return "it is truncated: there is no palette at its end";
    default:
      return "the machine has no XMS driver for its pixels (the address says xms=off)";
  }
}
}  // namespace

uint8_t PageLoadPcx(const ShortString& name, ImageRecord& image) {
  std::string file(reinterpret_cast<const char*>(name.bytes), name.length);
  // A file that ends before what it describes stops the program inside the
  // load, with the run-time error line: this note follows that line.
  NoteBelowNextLine(file + ": it is truncated: it ends before its header, pixels or palette");
  uint8_t code = LoadPcx(name, image);
  NoteBelowNextLine(code == 0 ? std::string() : file + ": " + Why(code, image));
  return code;
}
