// Zeroed host memory on a page boundary, for the PC's memories: a host
// address is then the emulated one modulo the page (4 KB), as it is where
// the host's allocator maps large blocks by itself. A copy between two of
// them meets the processor's 4 KB address aliasing only where the same
// copy on the PC would (WebAssembly's memory.copy copies forward, and with
// a destination a few bytes past its source modulo 4 KB every load waits
// for the store before it: a 32 KB move took 16 times as long).
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <cstdlib>
#include <cstring>

namespace emu {
class PageBytes {
 public:
  explicit PageBytes(size_t size)
      : size_(size), bytes_(static_cast<uint8_t*>(std::aligned_alloc(Page, Rounded(size)))) {
    if (bytes_ == nullptr) std::abort();
    std::memset(bytes_, 0, Rounded(size));
  }
  ~PageBytes() { std::free(bytes_); }
  PageBytes(const PageBytes&) = delete;
  PageBytes& operator=(const PageBytes&) = delete;
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  static constexpr size_t Page = 4096;
  static size_t Rounded(size_t size) { return (size + Page - 1) / Page * Page + Page * (size == 0); }
  size_t size_;
  uint8_t* bytes_;
};
}  // namespace emu
