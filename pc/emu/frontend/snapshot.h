// Screen snapshots: the 640 x 480 picture of video memory in mode 0111h as
// a PNG whose 8-bit channels are the 5:6:5 fields widened by bit replication.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

namespace emu {
class VideoView;
// The visible screen as 640 x 480 Color values.
std::vector<uint16_t> ScreenPixels(const VideoView& video);
// Writes pixels (width x height, 5:6:5) as an RGB PNG; false on failure.
bool WritePng(const std::string& path, const std::vector<uint16_t>& pixels, int width, int height);
// Reads a PNG written by WritePng back into 5:6:5 values.
bool ReadPng(const std::string& path, std::vector<uint16_t>& pixels, int& width, int& height);
}  // namespace emu
