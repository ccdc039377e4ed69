// Screen snapshots: the 640 x 480 picture of video memory in mode 0111h as
// a PNG whose 8-bit channels are the 5:6:5 fields widened by bit replication.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pc/emu/frontend/new_file.h"

namespace emu {
class VideoView;
// A 5:6:5 value as 8-bit channels, each field widened by bit replication.
inline void Widen565(uint16_t c, uint8_t rgb[3]) {
  uint8_t r = c >> 11, g = (c >> 5) & 63, b = c & 31;
  rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
  rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
  rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}
// The visible screen as 640 x 480 Color values.
std::vector<uint16_t> ScreenPixels(const VideoView& video);
// Writes pixels (width x height, 5:6:5) as an RGB PNG to f; false on failure.
bool WritePng(std::FILE* f, const std::vector<uint16_t>& pixels, int width, int height);
// Writes the screen as a PNG into a new file and closes it, not yet named:
// "" when it is whole, else why not (the system's words where it has them).
std::string WriteScreenPng(NewFile& file, const VideoView& video);
// Saves the screen as the PNG file path, whole or not at all (new_file.h):
// "" when it is saved, else why not.
std::string SaveScreenPng(const std::string& path, const VideoView& video, NewFile::InUse inUse);
// Reads a PNG written by WritePng back into 5:6:5 values.
bool ReadPng(const std::string& path, std::vector<uint16_t>& pixels, int& width, int& height);
}  // namespace emu
