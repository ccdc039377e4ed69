// Turns a snapshot of DOS video memory (614400 bytes of mode 0111h, as the
// harness writes it) into the same PNG a headless host run saves.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "pc/emu/frontend/snapshot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raw_to_png <snapshot.raw> <out.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), {});
  if (raw.size() != 614400) {
    std::fprintf(stderr, "raw_to_png: %s has %zu bytes, not 614400\n", argv[1], raw.size());
    return 1;
  }
  std::vector<uint16_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(raw[i * 2] | (raw[i * 2 + 1] << 8));
  return emu::WritePng(argv[2], pixels, 640, 480) ? 0 : 1;
}
