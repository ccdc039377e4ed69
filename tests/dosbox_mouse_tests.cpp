// ringdemo and pixo in DOSBox, in a real X window under Xvfb, with the mouse
// moved by xdotool after the window has captured it: DOSBox's own INT 33h
// driver then calls the event routine from IRQ 12. At rest the screen is the
// host's model for the pointer's position; in motion a screenshot holds only
// the frame and one arrow. Skipped where Xvfb or DOSBox is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/demos_model.h"
#include "tests/support/file_text.h"
#include "tests/support/reference_screen.h"
#include "tests/support/x_display.h"

namespace {
using Pixels = std::vector<uint16_t>;
constexpr int Width = 640, Height = 480;

// --- the arrow ---

struct ArrowPixel {
  int dx, dy;
  uint16_t color;
};

// The arrow's pixels relative to its tip, from the screen model.
const std::vector<ArrowPixel>& ArrowShape() {
  static const std::vector<ArrowPixel> shape = [] {
    constexpr uint16_t Unset = 0x1234;
    reference::Screen s;
    s.Fill(0, 0, Width - 1, Height - 1, Unset);
    reference::Arrow(s, 0, 0);
    std::vector<ArrowPixel> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (s.At(x, y) != Unset) pixels.push_back({x, y, s.At(x, y)});
    return pixels;
  }();
  return shape;
}
constexpr int ArrowWidth = 16, ArrowHeight = 16;

// Whether the whole arrow (as far as it is on the screen, and with some of
// its white inside there) is at (x, y).
bool ArrowAt(const Pixels& s, int x, int y) {
  bool inside = false;
  for (const ArrowPixel& p : ArrowShape()) {
    int px = x + p.dx, py = y + p.dy;
    if (px >= Width || py >= Height) continue;
    if (s[py * Width + px] != p.color) return false;
    inside = inside || p.color == 0xFFFF;
  }
  return inside;
}

std::vector<std::pair<int, int>> WholeArrows(const Pixels& s) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (ArrowAt(s, x, y)) found.push_back({x, y});
  return found;
}

// The pointer position at which the screen is exactly frameFor(x, y), if any.
bool LocateRest(const Pixels& s, const std::function<reference::Screen(int, int)>& frameFor, int& x, int& y) {
  for (auto [ax, ay] : WholeArrows(s))
    if (frameFor(ax, ay).pixels == s) {
      x = ax, y = ay;
      return true;
    }
  return false;
}

// --- a screenshot in motion, over a frame that does not change ---

// A frame that DOSBox shows is drawn in parts, top to bottom, while the
// program runs, as a real raster is: a part drawn while the handler redraws
// the arrow shows the arrow torn at a row, or within a row. So the screen is
// read as horizontal bands, each the frame with at most one arrow over it,
// split by rows whose left and right parts show two such states.
struct Band {
  int top = 0, bottom = 0;
  std::vector<std::pair<int, int>> placements;  // arrows that explain every row of the band
};

constexpr std::pair<int, int> NoArrow{-100, -100};

// Row y of the frame with the arrow at `at` over it.
void ComposeRow(const Pixels& frame, int y, std::pair<int, int> at, uint16_t* row) {
  std::copy(frame.begin() + y * Width, frame.begin() + (y + 1) * Width, row);
  for (const ArrowPixel& p : ArrowShape())
    if (at.second + p.dy == y && at.first + p.dx < Width) row[at.first + p.dx] = p.color;
}

bool RowMatches(const Pixels& s, const Pixels& frame, int y, std::pair<int, int> at) {
  uint16_t row[Width];
  ComposeRow(frame, y, at, row);
  return std::equal(row, row + Width, s.begin() + y * Width);
}

// The arrows that could show in row y: from the first to the last pixel
// that differs from the frame.
std::vector<std::pair<int, int>> NearArrows(int y, int first, int last) {
  std::vector<std::pair<int, int>> near;
  for (int ay = std::max(0, y - ArrowHeight + 1); ay <= y; ++ay)
    for (int ax = std::max(0, first - ArrowWidth + 1); ax <= last; ++ax) near.push_back({ax, ay});
  return near;
}

// A row that the arrow's redraw was crossing when DOSBox drew it: its left
// part as one state (the frame, or the frame with an arrow), the rest as
// another.
bool SplitRowMatches(const Pixels& s, const Pixels& frame, int y, int first, int last) {
  std::vector<std::pair<int, int>> states = NearArrows(y, first, last);
  states.push_back(NoArrow);
  const uint16_t* shown = &s[y * Width];
  int prefix = 0, suffix = 0;
  for (auto at : states) {
    uint16_t row[Width];
    ComposeRow(frame, y, at, row);
    int p = 0, q = 0;
    while (p < Width && row[p] == shown[p]) ++p;
    while (q < Width && row[Width - 1 - q] == shown[Width - 1 - q]) ++q;
    prefix = std::max(prefix, p), suffix = std::max(suffix, q);
  }
  return prefix + suffix >= Width;
}

// The arrows that explain row y, which differs from the frame in columns
// first to last.
std::vector<std::pair<int, int>> RowPlacements(const Pixels& s, const Pixels& frame, int y, int first,
                                               int last) {
  std::vector<std::pair<int, int>> found;
  if (last - first >= ArrowWidth) return found;
  for (auto at : NearArrows(y, first, last))
    if (RowMatches(s, frame, y, at)) found.push_back(at);
  return found;
}

// Whether the arrow at p shows all its rows that are on the screen within the band.
bool WholeIn(const Band& band, std::pair<int, int> p) {
  return p.second >= band.top && std::min(p.second + ArrowHeight - 1, Height - 1) <= band.bottom;
}

// "" when the screenshot is the frame with one arrow, perhaps torn; else why not.
// pieces: the bands and split rows seen.
std::string MotionFault(const Pixels& s, const Pixels& frame, int& pieces) {
  std::vector<Band> bands;
  int splits = 0;
  bool open = false;
  Band band;
  auto close = [&] {
    if (open) bands.push_back(band);
    open = false;
  };
  for (int y = 0; y < Height; ++y) {
    bool clean = std::equal(s.begin() + y * Width, s.begin() + (y + 1) * Width, frame.begin() + y * Width);
    if (clean) {
      if (!open) continue;
      std::vector<std::pair<int, int>> still;
      for (auto p : band.placements)
        if (RowMatches(s, frame, y, p)) still.push_back(p);
      if (still.empty()) {
        close();
        continue;
      }
      band.placements = still, band.bottom = y;
      continue;
    }
    int first = Width, last = -1;
    for (int x = 0; x < Width; ++x)
      if (s[y * Width + x] != frame[y * Width + x]) first = std::min(first, x), last = x;
    std::vector<std::pair<int, int>> here = RowPlacements(s, frame, y, first, last);
    if (here.empty()) {
      if (!SplitRowMatches(s, frame, y, first, last))
        return "row " + std::to_string(y) + " holds pixels that neither the frame nor an arrow put there";
      close();  // the redraw was here: the rows below show another state
      ++splits;
      continue;
    }
    if (open) {
      std::vector<std::pair<int, int>> both;
      for (auto p : band.placements)
        if (std::find(here.begin(), here.end(), p) != here.end()) both.push_back(p);
      if (!both.empty()) {
        band.placements = both, band.bottom = y;
        continue;
      }
      close();
    }
    band = Band{y, y, here};
    open = true;
  }
  close();
  pieces = static_cast<int>(bands.size()) + splits;
  if (bands.size() > 6)
    return std::to_string(bands.size()) + " pieces of arrows: more than a frame drawn in parts shows";
  int whole = 0;
  for (const Band& b : bands)
    whole += std::all_of(b.placements.begin(), b.placements.end(), [&](auto p) { return WholeIn(b, p); });
  if (whole > 1) return "two whole arrows";
  return "";
}

// --- DOSBox in a window ---

class DosboxWindow {
 public:
  DosboxWindow(const std::string& name, const std::string& input = "") {
    char pattern[] = "/tmp/dosboxmouse.XXXXXX";
    work_ = mkdtemp(pattern);
    if (!input.empty()) std::ofstream(work_ + "/IN.TXT", std::ios::binary) << input;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);  // its own group, so that DOSBox under the runner ends with it
      setenv("DISPLAY", Server().display.c_str(), 1);
      if (!freopen((work_ + "/stdout.txt").c_str(), "w", stdout)) _exit(121);
      if (!freopen((work_ + "/stderr.txt").c_str(), "w", stderr)) _exit(122);
      std::string runner = std::string(DATA_DIR) + "/../tools/run_dos.sh";
      execl(runner.c_str(), runner.c_str(), name.c_str(), "--window", work_.c_str(),
            static_cast<char*>(nullptr));
      _exit(123);
    }
    window = Server().X("timeout 60 xdotool search --sync --onlyvisible --name '^DOSBox' | head -1");
  }
  ~DosboxWindow() {
    if (pid_ > 0 && !ended_) kill(-pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    std::filesystem::remove_all(work_);
  }
  bool Screenshot(Pixels& pixels) { return WindowScreenshot(window, pixels); }
  // A click in the window: DOSBox captures the mouse, and X motion becomes
  // relative motion of DOSBox's mouse.
  void Capture() { Server().X("xdotool mousemove --window " + window + " 320 240 click 1"); }
  void Move(int dx, int dy) {
    Server().X("xdotool mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
  }
  // Moves the mouse by (dx, dy) steps times, 10 ms apart, and meanwhile
  // hands each screenshot it takes to check (60 at most).
  void MoveWhileWatching(int dx, int dy, int steps, const std::function<void(const Pixels&)>& check) {
    std::string command = "for i in $(seq " + std::to_string(steps) + "); do xdotool mousemove_relative -- " +
                          std::to_string(dx) + " " + std::to_string(dy) + "; sleep 0.01; done";
    pid_t mover = fork();
    if (mover == 0) {
      setenv("DISPLAY", Server().display.c_str(), 1);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int shots = 0; shots < 60; ++shots) {
      Pixels s;
      if (Screenshot(s)) check(s);
      if (testing::Test::HasFatalFailure() || waitpid(mover, nullptr, WNOHANG) == mover) return;
    }
    kill(mover, SIGTERM), waitpid(mover, nullptr, 0);
  }
  void Key(const std::string& key) { Server().X("xdotool key " + key); }
  // Waits (30 seconds at most: DOSBox on a loaded machine may lag far behind
  // the X events) until two screenshots in a row are equal and show a rest
  // frame; gives its pointer position.
  bool Rest(const std::function<reference::Screen(int, int)>& frameFor, int& x, int& y) {
    Pixels before, now;
    for (int i = 0; i < 300; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!Screenshot(now)) continue;
      if (now == before && LocateRest(now, frameFor, x, y)) return true;
      before = now;
    }
    return false;
  }
  // The program's end (60 seconds at most), with its files.
  bool End() {
    for (int i = 0; i < 600; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string File(const std::string& name) const { return FileText(work_ + "/" + name); }
  std::string window;

 private:
  std::string work_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

#define NEED_X_AND_DOSBOX()                                                                          \
  if (!Server().problem.empty()) GTEST_SKIP() << "DOSBox mouse tests skipped: " << Server().problem; \
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0)                                         \
  GTEST_SKIP() << "DOSBox mouse tests skipped: dosbox is not installed"

// Bursts of relative motion, one X motion event each step: a round trip
// that keeps the pointer away from the edges.
struct Burst {
  int dx, dy, steps;
};
const Burst Bursts[] = {{2, 1, 80}, {-2, 1, 80}, {-2, -1, 80}, {2, -1, 80}, {1, 2, 60}, {-1, -2, 60}};

int RingRadius(int x, int y) {
  return static_cast<int>(std::sqrt(static_cast<double>((x - 319) * (x - 319) + (y - 239) * (y - 239))));
}

reference::Screen RingAt(int x, int y) { return demos_model::RingFrame(RingRadius(x, y), x, y); }

void ExpectCleanEnd(DosboxWindow& dos) {
  EXPECT_TRUE(dos.End()) << dos.File("stderr.txt");
  EXPECT_NE(dos.File("OUT.TXT").find("je detekovana mys..."), std::string::npos) << dos.File("OUT.TXT");
  EXPECT_EQ(dos.File("stderr.txt"), "");  // no extended memory left behind
  EXPECT_EQ(dos.File("KEYS.TXT"), "no key is waiting\r\n");
}

TEST(DosboxMouse, RingdemoFollowsDosboxsDriverAndRestsOnTheHostsFrame) {
  NEED_X_AND_DOSBOX();
  DosboxWindow dos("RINGDEMO");
  ASSERT_FALSE(dos.window.empty()) << "no DOSBox window";
  int x = -1, y = -1;
  ASSERT_TRUE(dos.Rest(RingAt, x, y)) << "no first frame";
  dos.Capture();
  int shots = 0;
  for (const Burst& b : Bursts) {
    SCOPED_TRACE(testing::Message() << "burst " << b.dx << "," << b.dy);
    int fromX = x, fromY = y;
    dos.MoveWhileWatching(b.dx, b.dy, b.steps, [&](const Pixels& s) {
      ++shots;
      // every frame and every arrow is black and white; at most one arrow is whole
      for (size_t p = 0; p < s.size(); ++p)
        ASSERT_TRUE(s[p] == 0x0000 || s[p] == 0xFFFF) << "pixel " << p % Width << "," << p / Width;
      ASSERT_LE(WholeArrows(s).size(), 1u);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dos.Rest(RingAt, x, y)) << "the screen at rest is no frame of the host's";
    EXPECT_TRUE(x != fromX || y != fromY) << "the pointer did not move";
  }
  std::printf("ringdemo: %d screenshots in motion\n", shots);
  dos.Key("x");
  ExpectCleanEnd(dos);
}

TEST(DosboxMouse, PixoArrowFollowsAtInterruptTimeAndKeysGiveTheHostsFrames) {
  NEED_X_AND_DOSBOX();
  const reference::Picture& landscape = demos_model::Landscape();
  DosboxWindow dos("PIXO", "KRAJINA.PCX\r\n");
  ASSERT_FALSE(dos.window.empty()) << "no DOSBox window";
  int x = -1, y = -1;
  ASSERT_TRUE(dos.Rest(
      [&](int ax, int ay) {
        reference::Screen s;
        s.Blit(landscape, 0, 0);
        reference::Arrow(s, ax, ay);
        return s;
      },
      x, y))
      << "no first frame";
  int left = 0, top = 0;
  auto frameAt = [&](int ax, int ay) { return demos_model::ViewerFrame(landscape, left, top, ax, ay); };
  dos.Capture();  // the keys go to the window under the X pointer too
  dos.Key("space");
  ASSERT_TRUE(dos.Rest(frameAt, x, y));
  int shots = 0, torn = 0;
  for (const Burst& b : Bursts) {
    SCOPED_TRACE(testing::Message() << "burst " << b.dx << "," << b.dy << " at offset " << left << ","
                                    << top);
    Pixels frame = demos_model::ViewerFrame(landscape, left, top, -100, -100).pixels;  // no arrow
    int fromX = x, fromY = y;
    dos.MoveWhileWatching(b.dx, b.dy, b.steps, [&](const Pixels& s) {
      int pieces = 0;
      std::string fault = MotionFault(s, frame, pieces);
      ASSERT_EQ(fault, "") << "screenshot " << shots;
      ++shots, torn += pieces > 1;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dos.Rest(frameAt, x, y)) << "the screen at rest is no frame of the host's";
    EXPECT_TRUE(x != fromX || y != fromY) << "the pointer did not move";
    // keys while the mouse moves: the picture moves by ten pixels a key
    for (int i = 0; i < 4; ++i) {
      dos.Move(-b.dy, b.dx);
      dos.Key(i % 2 ? "Down" : "Right");
      (i % 2 ? top : left) += 10;
    }
    ASSERT_TRUE(dos.Rest(frameAt, x, y)) << "no rest frame of the host's at offset " << left << "," << top;
  }
  std::printf("pixo: %d screenshots in motion, %d with the arrow torn by a redraw\n", shots, torn);
  dos.Key("Escape");
  ExpectCleanEnd(dos);
}

}  // namespace
