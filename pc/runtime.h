// The DOS runtime: console, keyboard, files, conventional memory, program
// end and run-time errors. Each group says who calls it.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

// Console. Clear the text screen; write bytes with or without a line end;
// read one line typed by the user (up to 255 characters, no line end).
// Called by the programs; WriteLn also by gfx/gfxinit.
void ClrScr();
void Write(const ShortString& text);
void WriteLn(const ShortString& text);
void WriteLn();
void ReadLn(ShortString& line);

// Keyboard. ReadKey waits for a key; an extended key gives 0, then its scan
// code at the next call. KeyPressed tells whether a key is waiting.
// Called by the programs; ReadKey also by gfx/gfxinit.
uint8_t ReadKey();
bool KeyPressed();

// Files, read only. FileOpen answers false when the file cannot be opened.
// Once open, a failed or short read or a seek past the end ends the program
// with run-time error 100. Called by gfx/font and gfx/pcx only.
struct DosFile {
  uint16_t handle = 0;
  bool open = false;
};
bool FileOpen(DosFile& file, const ShortString& name);
void FileRead(DosFile& file, void* buffer, uint16_t count);
void FileSeek(DosFile& file, uint32_t position);
uint32_t FileSize(DosFile& file);
void FileClose(DosFile& file);

// Conventional memory. GetMem ends the program with run-time error 203
// when no block of size bytes is free. On DOS a block lies outside the
// program's own segment: its bytes are reached through BlockPoke and
// RealAddress only, never through the pointer itself. Called by
// gfx/gfxinit only (the frame's page cache).
void* GetMem(uint16_t size);
void FreeMem(void* block, uint16_t size);
// Stores the word value at byte offset of a GetMem block. Called by
// gfx/frame only, for every pixel of the frame: inline, defined with the
// video window calls of pc.h in the platform's pc_inline.h.
inline void BlockPoke(void* block, uint16_t offset, uint16_t value);
#include <pc_inline.h>

// Program end with an exit code. Called by the programs and by gfx/gfxinit
// and gfx/xms, whose game form ends the program on a failure.
[[noreturn]] void Halt(uint8_t exitCode);

// Run-time error: a console line naming the code, the cleanup set with
// SetErrorCleanup, then the end with the code as exit code. Called by
// the runtime itself (files, GetMem).
[[noreturn]] void RunError(uint8_t code);
// The library's release of what it holds, run by RunError before the end.
// Called by gfx/xms only.
void SetErrorCleanup(void (*cleanup)());
