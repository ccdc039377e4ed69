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

// Every form a terminal sends the keys in, read whole: xterm's and VT220's
// CSI and SS3 (modifiers dropped: the key table has none), rxvt's, the
// Linux console's; a sequence of no known key, or Alt and a key, is
// dropped whole. Each is followed by "z", which must stay the next key.
TEST(KeyMap, TerminalSequencesAreReadWhole) {
  const int Dropped = -1;
  const struct {
    const char* bytes;
    int ascii, scan;  // ascii Dropped: no key
  } cases[] = {{"\x1b[A", 0, 72},
               {"\x1b[B", 0, 80},
               {"\x1b[C", 0, 77},
               {"\x1b[D", 0, 75},
               {"\x1bOA", 0, 72},
               {"\x1bOD", 0, 75},
               {"\x1b[1;5C", 0, 77},
               {"\x1b[1;2A", 0, 72},
               {"\x1b[1;3D", 0, 75},
               {"\x1bO5C", 0, 77},
               {"\x1b[a", 0, 72},
               {"\x1bOc", 0, 77},
               {"\x1b[H", 0, 71},
               {"\x1bOH", 0, 71},
               {"\x1b[1~", 0, 71},
               {"\x1b[7~", 0, 71},
               {"\x1b[F", 0, 79},
               {"\x1bOF", 0, 79},
               {"\x1b[4~", 0, 79},
               {"\x1b[8~", 0, 79},
               {"\x1b[5~", 0, 73},
               {"\x1b[6~", 0, 81},
               {"\x1b[2~", 0, 82},
               {"\x1b[3~", 0, 83},
               {"\x1b[3;5~", 0, 83},
               {"\x1b[5^", 0, 73},
               {"\x1b[2$", 0, 82},
               {"\x1bOP", 0, 59},
               {"\x1bOS", 0, 62},
               {"\x1b[1;2P", 0, 59},
               {"\x1b[11~", 0, 59},
               {"\x1b[14~", 0, 62},
               {"\x1b[[A", 0, 59},
               {"\x1b[[E", 0, 63},
               {"\x1b[15~", 0, 63},
               {"\x1b[17~", 0, 64},
               {"\x1b[18~", 0, 65},
               {"\x1b[19~", 0, 66},
               {"\x1b[20~", 0, 67},
               {"\x1b[21~", 0, 68},
               {"\x1b[21;2~", 0, 68},
               {"\x1b\x1b[A", 0, 72},
               {"\r", 13, 0},
               {"\n", 13, 0},
               {"\x7f", 8, 0},
               {"\t", 9, 0},
               {"q", 'q', 0},
               {"\x1b[24~", Dropped, 0},
               {"\x1b[23~", Dropped, 0},
               {"\x1b[200~", Dropped, 0},
               {"\x1b[1;5X", Dropped, 0},
               {"\x1b[[Z", Dropped, 0},
               {"\x1b[?1;2c", Dropped, 0},
               {"\x1bx", Dropped, 0},
               {"\x1bOx", Dropped, 0},
               {"\x1b\x1bx", Dropped, 0}};
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    SCOPED_TRACE(testing::PrintToString(bytes));
    for (bool moreMayFollow : {false, true}) {
      emu::TerminalKey decoded = emu::DecodeTerminalKey(bytes + "z", moreMayFollow);
      EXPECT_EQ(decoded.used, bytes.size());
      EXPECT_EQ(decoded.isKey, c.ascii != Dropped);
      if (c.ascii != Dropped) {
        EXPECT_EQ(decoded.key.ascii, c.ascii);
        EXPECT_EQ(decoded.key.scan, c.scan);
      }
    }
  }
}

// The start of a sequence waits for the rest while more may follow; with
// no more to come, a lone Esc is the Esc key and any other start is
// dropped. A control byte inside one ends it: the byte starts afresh.
TEST(KeyMap, TerminalSequencesCutShortWaitOrEnd) {
  const struct {
    const char* bytes;
    size_t usedWithNoMore;
    bool escKey;  // with no more: the Esc key (else dropped, or the cut's key)
  } cases[] = {{"\x1b", 1, true},    {"\x1b[", 2, false},   {"\x1bO", 2, false},     {"\x1b[1;5", 5, false},
               {"\x1b[[", 3, false}, {"\x1b\x1b", 1, true}, {"\x1b\x1b[", 3, false}, {"\x1b[24", 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(emu::DecodeTerminalKey(c.bytes, true).used, 0u);
    emu::TerminalKey ended = emu::DecodeTerminalKey(c.bytes, false);
    EXPECT_EQ(ended.used, c.usedWithNoMore);
    EXPECT_EQ(ended.isKey, c.escKey);
    if (c.escKey) {
      EXPECT_EQ(ended.key.ascii, 27);
    }
  }
  emu::TerminalKey cut = emu::DecodeTerminalKey("\x1b[1\x1b[A", true);
  EXPECT_EQ(cut.used, 3u);
  EXPECT_FALSE(cut.isKey);
  std::string long_junk = "\x1b[" + std::string(40, '1');
  EXPECT_EQ(emu::DecodeTerminalKey(long_junk, true).used, 32u);
}

// The terminal's bytes as they arrive in pieces: a sequence split across
// reads is one key; a lone Esc becomes a key only once EscWait has passed.
TEST(KeyMap, TerminalKeysWaitForTheRestOfASequenceOnlySoLong) {
  using Clock = emu::TerminalKeys::Clock;
  const Clock::time_point start{std::chrono::hours(1)};
  const Clock::duration wait = emu::TerminalKeys::EscWait, justBefore = wait - std::chrono::milliseconds(1);
  emu::TerminalKeys terminal;
  std::deque<Key> keys;
  terminal.Add("\x1b", start, keys);
  terminal.Add("[1;", start + justBefore, keys);
  terminal.Add("5C", start + 2 * justBefore, keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].scan, 77);
  keys.clear();
  terminal.Add("\x1b", start, keys);
  terminal.Add("", start + justBefore, keys);
  EXPECT_TRUE(keys.empty());
  terminal.Add("", start + wait, keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ascii, 27);
  keys.clear();
  terminal.Add("ab\x1b[", start, keys);
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_EQ(terminal.TakePending(), "\x1b[");
  terminal.Add("", start + 2 * wait, keys);
  EXPECT_EQ(keys.size(), 2u);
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
