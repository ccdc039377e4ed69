// The boundary between the emulated PC and its user side: what a frontend
// is shown (the screen), what it delivers (mouse movements) and what it does.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>

namespace emu {

// The screen as the machine shows it: video memory and the current mode.
class VideoView {
 public:
  static constexpr uint16_t TextMode = 3;
  static constexpr uint16_t HighColorMode = 0x0111;
  static constexpr uint32_t Width = 640, Height = 480, Pitch = 1280;

  // memory: at least Pitch x Height bytes, which stay where they are.
  VideoView(const uint8_t* memory, const uint16_t& mode) : memory_(memory), mode_(mode) {}
  uint16_t Mode() const { return mode_; }
  // The first bytes of video memory; a mode-0111h screen is Pitch x Height.
  const uint8_t* Memory() const { return memory_; }
  // The 5:6:5 pixel at (x, y) of a mode-0111h screen.
  uint16_t Pixel(uint32_t x, uint32_t y) const {
    uint32_t at = y * Pitch + x * 2;
    return static_cast<uint16_t>(memory_[at] | (memory_[at + 1] << 8));
  }

 private:
  const uint8_t* memory_;
  const uint16_t& mode_;
};

// What a frontend hands the machine: the mouse, in the driver's coordinates.
class MachineInput {
 public:
  // The ranges functions 7 and 8 of the mouse driver set.
  struct MouseRange {
    int32_t lowX, highX, lowY, highY;
  };
  virtual MouseRange Range() const = 0;
  // A movement to (x, y); delivered at the next call into the PC.
  virtual void QueueMovement(int32_t x, int32_t y) = 0;
  // Delivers queued movements now, unless the event routine is running.
  virtual void DeliverMovements() = 0;
  // True while the program has an event routine: it draws its own pointer.
  virtual bool HandlerInstalled() const = 0;

 protected:
  ~MachineInput() = default;
};

// What the program sees of the machine's user side: console, keys, lines,
// screen. The headless frontend plays a script; the window frontend a person.
class Frontend {
 public:
  virtual ~Frontend() = default;
  // The machine gives its screen and its input once, before the program runs.
  void Attach(const VideoView& video, MachineInput& input) {
    video_ = &video;
    input_ = &input;
  }

  virtual void ConsoleWrite(const std::string& bytes) = 0;
  virtual void ConsoleClear() = 0;
  // A key: ascii, or ascii 0 with its scan code for an extended key.
  struct Key {
    uint8_t ascii = 0;
    uint8_t scan = 0;
  };
  virtual Key WaitKey() = 0;
  virtual bool KeyWaiting() = 0;
  virtual std::string ReadLine() = 0;
  // Called after every mode change (3 or 0111h).
  virtual void ModeChanged(uint16_t mode) { (void)mode; }
  // Called when mode 0111h is about to be left, while video memory still
  // holds the last graphics screen.
  virtual void LeavingGraphics() {}
  // Whole frames: video memory holds a finished picture only while the
  // program is outside Present. A frontend that shows the screen as it goes
  // shows it only from its key, line and wait calls and from WholeFrame,
  // which the machine calls at every retrace read; never from inside a
  // pixel or move call, where the picture may be half copied.
  // retraceEnded: the read is the first since one that saw the retrace, when
  // a display starts to scan a new picture out. A Present that waits for the
  // retrace copies in it and then waits for its end, so such a read follows
  // each of its copies before the program goes on: a frontend that shows the
  // screen then shows every frame presented.
  virtual void WholeFrame(bool retraceEnded) { (void)retraceEnded; }
  // A file the program asked for is not there (name as the program gave it).
  virtual void FileMissing(const std::string& name) { (void)name; }
  // Microseconds of the machine's clock (the retrace follows it).
  virtual uint64_t ClockMicros() = 0;
  // Called once at program end, before the process exits.
  virtual void Shutdown() {}
  // Called instead when a signal stopped the run: the user's side is put
  // in order (window, terminal, the line being typed) and nothing is said.
  virtual void Stopped() { Shutdown(); }

 protected:
  const VideoView& video() const { return *video_; }
  MachineInput& input() { return *input_; }

 private:
  const VideoView* video_ = nullptr;
  MachineInput* input_ = nullptr;
};

}  // namespace emu
