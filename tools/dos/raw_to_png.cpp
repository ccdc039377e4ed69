// Turns a snapshot of DOS video memory (614400 bytes of mode 0111h, as the
// harness writes it) into the same PNG a headless host run saves, written
// as the host writes it; a snapshot that cannot be written is status 4.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/machine/user_side.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raw_to_png <snapshot.raw> <out.png>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), {});
  const uint32_t screenBytes = emu::VideoView::Pitch * emu::VideoView::Height;
  if (raw.size() != screenBytes) {
    std::fprintf(stderr, "raw_to_png: %s has %zu bytes, not %u\n", argv[1], raw.size(), screenBytes);
    return 1;
  }
  const uint16_t mode = emu::VideoView::HighColorMode;
  std::string error =
      emu::SaveScreenPng(argv[2], emu::VideoView(raw.data(), mode), emu::NewFile::InUse::ReplaceRegularFile);
  if (error.empty()) return 0;
  std::fprintf(stderr, "pc: cannot write snapshot %s: %s\n", argv[2], error.c_str());
  return 4;
}
