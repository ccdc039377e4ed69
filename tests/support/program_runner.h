// Runs a built program headless: a script in, the console transcript, the
// stderr lines, the exit status and the snapshots out.
#pragma once
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct Snapshot {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;  // 5:6:5
  uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
  std::map<int, Snapshot> snapshots;  // by event number (those decoded)
  size_t snapshotCount = 0;           // valid 640 x 480 PNG files written
  Snapshot lastScreen;                // as graphics mode was last left (width 0: never, or DOS)
};

struct RunOptions {
  std::vector<std::string> env;  // "NAME=value"
  std::string cwd;               // default: the data folder
  bool snapshots = true;
  int decodeEvery = 1;  // decode snapshots 1, 1 + n, 1 + 2n, ...; only check the others
  bool dos = false;     // the program's DOS build in DOSBox (tools/dos/run_dos.sh) instead
};

ProgramRun RunProgram(const std::string& program, const std::string& script, const RunOptions& options = {});
std::vector<std::string> Lines(const std::string& text);
// A whole 640 x 480 snapshot PNG: it decodes and ends with its IEND chunk.
bool WholeScreenPng(const std::string& path);
// The names in a folder that are not whole snapshot PNGs (half-written
// files, temporaries left behind), for the tests of runs cut short.
std::vector<std::string> NotWholePngs(const std::string& folder);
