// The window frontend's key and mouse mapping and the pacing of its key
// tests, without a display.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "pc/emu/frontend/key_pacing.h"
#include "pc/emu/frontend/keymap.h"
#include "pc/emu/frontend/pointer_scale.h"

namespace {
using Key = emu::Frontend::Key;

TEST(KeyMap, WindowKeysBecomeDosCodes) {
  const struct {
    int32_t sdl;
    uint8_t ascii, scan;
  } cases[] = {{SDLK_RETURN, 13, 0}, {SDLK_ESCAPE, 27, 0}, {SDLK_BACKSPACE, 8, 0}, {SDLK_TAB, 9, 0},
               {SDLK_UP, 0, 72},     {SDLK_DOWN, 0, 80},   {SDLK_LEFT, 0, 75},     {SDLK_RIGHT, 0, 77},
               {SDLK_HOME, 0, 71},   {SDLK_END, 0, 79},    {SDLK_PAGEUP, 0, 73},   {SDLK_PAGEDOWN, 0, 81},
               {SDLK_INSERT, 0, 82}, {SDLK_DELETE, 0, 83}, {SDLK_F1, 0, 59},       {SDLK_F10, 0, 68}};
  for (const auto& c : cases) {
    Key key;
    ASSERT_TRUE(emu::MapSdlKey(c.sdl, key)) << c.sdl;
    EXPECT_EQ(key.ascii, c.ascii) << c.sdl;
    EXPECT_EQ(key.scan, c.scan) << c.sdl;
  }
  Key key;
  EXPECT_FALSE(emu::MapSdlKey(SDLK_a, key));    // letters come as text, with Shift applied
  EXPECT_FALSE(emu::MapSdlKey(SDLK_F12, key));  // the screenshot key is not the program's
}

TEST(KeyMap, TypedTextIsPrintableAsciiOnly) {
  Key key;
  ASSERT_TRUE(emu::MapSdlText("A", key));
  EXPECT_EQ(key.ascii, 'A');
  ASSERT_TRUE(emu::MapSdlText("~", key));
  EXPECT_EQ(key.ascii, '~');
  EXPECT_FALSE(emu::MapSdlText("\xC3\xA1", key));  // a letter beyond ASCII
  EXPECT_FALSE(emu::MapSdlText("\x7f", key));      // DEL comes as the Delete key, not as text
}

// Every sequence a terminal sends for the keys the programs know: the
// arrows, Home and End in their three forms, the editing keys, F1 to F10.
TEST(KeyMap, TerminalSequencesDecodeToExtendedKeys) {
  const struct {
    const char* bytes;
    uint8_t ascii, scan;
  } cases[] = {
      {"\x1b[A", 0, 72},   {"\x1b[B", 0, 80},   {"\x1b[C", 0, 77},   {"\x1b[D", 0, 75},   {"\x1b[H", 0, 71},
      {"\x1bOH", 0, 71},   {"\x1b[1~", 0, 71},  {"\x1b[F", 0, 79},   {"\x1bOF", 0, 79},   {"\x1b[4~", 0, 79},
      {"\x1b[5~", 0, 73},  {"\x1b[6~", 0, 81},  {"\x1b[2~", 0, 82},  {"\x1b[3~", 0, 83},  {"\x1bOP", 0, 59},
      {"\x1bOQ", 0, 60},   {"\x1bOR", 0, 61},   {"\x1bOS", 0, 62},   {"\x1b[15~", 0, 63}, {"\x1b[17~", 0, 64},
      {"\x1b[18~", 0, 65}, {"\x1b[19~", 0, 66}, {"\x1b[20~", 0, 67}, {"\x1b[21~", 0, 68}, {"\r", 13, 0},
      {"\n", 13, 0},       {"\x7f", 8, 0},      {"q", 'q', 0},       {"\x1b", 27, 0},     {"\x1bx", 27, 0}};
  for (const auto& c : cases) {
    Key key;
    std::string bytes = c.bytes;
    EXPECT_EQ(emu::DecodeTerminalKey(bytes + "z", false, key), c.ascii == 27 ? 1 : bytes.size())
        << bytes.substr(1);
    EXPECT_EQ(key.ascii, c.ascii) << bytes.substr(1);
    EXPECT_EQ(key.scan, c.scan) << bytes.substr(1);
  }
  Key key;
  EXPECT_EQ(emu::DecodeTerminalKey("\x1b[", true, key), 0u);  // wait for the rest
}

TEST(MouseMap, WindowPositionsScaleIntoTheDriversRanges) {
  EXPECT_EQ(emu::ScaleToRange(0, 640, 0, 639), 0);
  EXPECT_EQ(emu::ScaleToRange(639, 640, 0, 639), 639);
  EXPECT_EQ(emu::ScaleToRange(700, 640, 0, 639), 639);
  EXPECT_EQ(emu::ScaleToRange(-5, 480, 0, 479), 0);
  EXPECT_EQ(emu::ScaleToRange(479, 480, 0, 199), 199);
  EXPECT_EQ(emu::ScaleToRange(240, 480, 0, 199), 100);
}

// A "no key" answer a frame after the last while the picture changes or the
// mouse moves; after half a second of neither, a quarter of a second after
// the last; and a frame after it again as soon as something happens.
TEST(KeyPacing, NoKeyIsAnsweredLessOftenOnlyWhileNothingHappens) {
  using emu::KeyPacing;
  using std::chrono::milliseconds;
  const KeyPacing::Clock::time_point start{std::chrono::hours(1)};
  const struct {
    int happenedMs;  // before the last answer, which came at start
    int askedMs;     // after it
    KeyPacing::Clock::duration wait;
  } cases[] = {{0, 1, KeyPacing::FramePeriod},   {0, 400, KeyPacing::FramePeriod},
               {450, 1, KeyPacing::FramePeriod}, {501, 1, milliseconds(250)},
               {5000, 1, milliseconds(250)},     {5000, 100, milliseconds(250)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.happenedMs) + " ms still, asked " + std::to_string(c.askedMs) + " ms on");
    KeyPacing pacing;
    pacing.Happened(start - milliseconds(c.happenedMs));
    EXPECT_EQ(pacing.NoKeyAnswerAt(start, start + milliseconds(c.askedMs)) - start, c.wait);
  }
  KeyPacing pacing;
  pacing.Happened(start - milliseconds(5000));
  pacing.Happened(start + milliseconds(100));  // the mouse moves during a quiet wait: its answer is due
  EXPECT_LE(pacing.NoKeyAnswerAt(start, start + milliseconds(100)), start + milliseconds(100));
}
}  // namespace
