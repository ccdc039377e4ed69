// The fields of a PCX file's 128-byte header that the loaders read, and
// the run-length decoding they share. Inside the library only.
#pragma once
#include <stdint.h>

#include "pc/runtime.h"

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

// Hands the file out byte by byte from chunks read as the decoder needs
// them. It never asks for more than the file still holds, so a decoder that
// runs past the end asks for one byte there, and that short read ends the
// program (error 100) as a read of each byte would.
class PcxByteReader {
 public:
  // bytesLeft: the bytes from the file's position to its end.
  PcxByteReader(DosFile& file, uint32_t bytesLeft) : file_(file), left_(bytesLeft) {}
  // Inline: the decoders take every byte of a picture through it.
  __attribute__((always_inline)) uint8_t operator()() {
    if (next_ == held_) Refill();
    return chunk_[next_++];
  }

 private:
  static constexpr uint16_t ChunkBytes = 512;
  __attribute__((noinline)) void Refill() {
    held_ = left_ < ChunkBytes ? static_cast<uint16_t>(left_) : ChunkBytes;
    if (held_ == 0) held_ = 1;  // past the end
    FileRead(file_, chunk_, held_);
    left_ -= left_ < held_ ? left_ : held_;
    next_ = 0;
  }
  DosFile& file_;
  uint32_t left_;
  uint16_t next_ = 0, held_ = 0;
  uint8_t chunk_[ChunkBytes];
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
