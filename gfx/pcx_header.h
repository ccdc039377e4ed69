// The fields of a PCX file's 128-byte header that the loaders read, and
// the run-length decoding they share. Inside the library only.
#pragma once
#include <stdint.h>

#include "pc/dos.h"

struct PcxHeader {
  uint8_t bytes[128];
  bool Is(uint8_t manufacturer, uint8_t version, uint8_t encoding, uint8_t bitsPerPixel) const {
    return bytes[0] == manufacturer && bytes[1] == version && bytes[2] == encoding &&
           bytes[3] == bitsPerPixel;
  }
  uint16_t Word(uint8_t at) const { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
  // Xmax - Xmin + 1 and Ymax - Ymin + 1, in 16-bit unsigned arithmetic.
  uint16_t Width() const { return static_cast<uint16_t>(Word(8) - Word(4) + 1); }
  uint16_t Height() const { return static_cast<uint16_t>(Word(10) - Word(6) + 1); }
  uint8_t Planes() const { return bytes[65]; }
  uint16_t BytesPerLine() const { return Word(66); }
};

// Reads the file byte by byte; a short read ends the program (error 100).
struct PcxByteReader {
  DosFile& file;
  uint8_t operator()() {
    uint8_t b;
    FileRead(file, &b, 1);
    return b;
  }
};

// PCX run-length coding: a byte of 192 or more is a run of (byte AND 63)
// copies of the next byte, 192 itself a run of 256; any other byte is one
// value. Store(value) is called once per decoded byte; Done() is tested
// after each single byte or whole run.
template <class Reader, class Sink>
void DecodePcxRuns(Reader& read, Sink& sink) {
  do {
    uint8_t b = read();
    if (b >= 192) {
      uint8_t value = read();
      uint8_t count = b & 63;
      do {
        sink.Store(value);
        --count;
      } while (count != 0);
    } else {
      sink.Store(b);
    }
  } while (!sink.Done());
}
