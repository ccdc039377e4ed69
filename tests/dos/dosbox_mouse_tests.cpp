// ringdemo and pixo on two DOSes whose INT 33h drivers call the event
// routine from IRQ 12: DOSBox 0.74 in a real X window under Xvfb, the mouse
// moved by xdotool after the window has captured it, and DOSBox-X headless
// in node, moved by relative motion. At rest the screen is the host's model
// for the pointer's position, also where the arrow's square crosses the end
// of a 64 KB bank or the screen's edges; in motion a screenshot holds only
// the frame and one arrow; and between ringdemo's frames the event routine's
// own drawing is what the screen shows. Skipped where Xvfb and DOSBox, or
// DOSBox-X's npm package, are missing.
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
#include <memory>
#include <thread>

#include "tests/dos/arrow_screenshots.h"
#include "tests/support/demos_model.h"
#include "tests/support/file_text.h"
#include "tests/support/reference_screen.h"
#include "tests/support/x_display.h"

namespace {
using namespace arrow_screenshots;

// --- the two DOSes ---

// A run of a DOS program that a test watches and steers.
class DosSession {
 public:
  virtual ~DosSession() = default;
  virtual std::string Problem() const = 0;  // "" once the program runs
  virtual bool Screenshot(Pixels& pixels) = 0;
  virtual void Capture() {}  // the mouse is the program's from here on
  virtual void Move(int dx, int dy) = 0;
  // Moves the mouse by (dx, dy) steps times, 10 ms apart, and meanwhile
  // hands each screenshot it takes to check (60 at most).
  virtual void MoveWhileWatching(int dx, int dy, int steps,
                                 const std::function<void(const Pixels&)>& check) = 0;
  virtual void Key(const std::string& key) = 0;  // by its X name
  virtual bool End() = 0;                        // the program's end (60 seconds at most), with its files
  virtual std::string File(const std::string& name) const = 0;

  // Waits (30 seconds at most: a DOSBox on a loaded machine may lag far
  // behind its input) until two screenshots in a row are equal and show a
  // rest frame; gives its pointer position.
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
  // Moves the pointer from (x, y) to rest at (toX, toY), steering by what
  // the screen shows (the drivers scale motion each their own way, and may
  // keep a fraction of a pixel).
  bool Park(const std::function<reference::Screen(int, int)>& frameFor, int toX, int toY, int& x, int& y) {
    for (int tries = 0; tries < 16 && (x != toX || y != toY); ++tries) {
      int fromX = x, fromY = y;
      Move(Motion(toX - x, scaleX_), Motion(toY - y, scaleY_));
      if (!Rest(frameFor, x, y)) return false;
      Learn(scaleX_, toX - fromX, x - fromX);
      Learn(scaleY_, toY - fromY, y - fromY);
    }
    return x == toX && y == toY;
  }

 private:
  static int Motion(int pixels, double scale) {
    int motion = static_cast<int>(std::lround(pixels * scale));
    return motion == 0 && pixels != 0 ? (pixels > 0 ? 1 : -1) : motion;
  }
  // The motion a pixel takes, from a move that went `moved` of `wanted` pixels.
  static void Learn(double& scale, int wanted, int moved) {
    if (wanted == 0) return;
    if (moved == 0 || (moved > 0) != (wanted > 0))
      scale *= 2;  // too little to move a pixel
    else if (std::abs(wanted) > 8)
      scale *= static_cast<double>(wanted) / moved;
    scale = std::clamp(scale, 0.25, 8.0);
  }
  double scaleX_ = 1, scaleY_ = 1;
};

// DOSBox 0.74 in an X window.
class DosboxWindow : public DosSession {
 public:
  DosboxWindow(const std::string& name, const std::string& input, const std::string& cycles) {
    if (!Server().problem.empty()) {
      problem_ = Server().problem;
      return;
    }
    if (std::system("command -v dosbox >/dev/null 2>&1") != 0) {
      problem_ = "dosbox is not installed";
      return;
    }
    char pattern[] = "/tmp/dosboxmouse.XXXXXX";
    work_ = mkdtemp(pattern);
    if (!input.empty()) std::ofstream(work_ + "/IN.TXT", std::ios::binary) << input << "\r\n";
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);  // its own group, so that DOSBox under the runner ends with it
      setenv("DISPLAY", Server().display.c_str(), 1);
      if (!cycles.empty()) setenv("DOSBOX_CYCLES", cycles.c_str(), 1);
      if (!freopen((work_ + "/stdout.txt").c_str(), "w", stdout)) _exit(121);
      if (!freopen((work_ + "/stderr.txt").c_str(), "w", stderr)) _exit(122);
      std::string runner = std::string(DATA_DIR) + "/../tools/dos/run_dos.sh";
      execl(runner.c_str(), runner.c_str(), name.c_str(), "--window", work_.c_str(),
            static_cast<char*>(nullptr));
      _exit(123);
    }
    window_ = Server().X("timeout 60 xdotool search --sync --onlyvisible --name '^DOSBox' | head -1");
    if (window_.empty()) problem_ = "no DOSBox window";
  }
  ~DosboxWindow() override {
    if (pid_ > 0 && !ended_) kill(-pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    if (!work_.empty()) std::filesystem::remove_all(work_);
  }
  std::string Problem() const override { return problem_; }
  bool Screenshot(Pixels& pixels) override { return WindowScreenshot(window_, pixels); }
  // A click in the window: DOSBox captures the mouse, and X motion becomes
  // relative motion of DOSBox's mouse.
  void Capture() override { Server().X("xdotool mousemove --window " + window_ + " 320 240 click 1"); }
  void Move(int dx, int dy) override {
    Server().X("xdotool mousemove_relative -- " + std::to_string(dx) + " " + std::to_string(dy));
  }
  void MoveWhileWatching(int dx, int dy, int steps,
                         const std::function<void(const Pixels&)>& check) override {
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
  void Key(const std::string& key) override { Server().X("xdotool key " + key); }
  bool End() override {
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
  std::string File(const std::string& name) const override { return FileText(work_ + "/" + name); }

 private:
  std::string problem_, work_, window_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// DOSBox-X headless, steered through tools/dos/dosx_session.js.
class DosboxX : public DosSession {
 public:
  DosboxX(const std::string& name, const std::string& input, const std::string& cycles) {
    if (!std::filesystem::exists(std::string(DATA_DIR) + "/../tests/node_modules/emulators")) {
      problem_ = "DOSBox-X's npm package is not installed (./run build)";
      return;
    }
    char pattern[] = "/tmp/dosxmouse.XXXXXX";
    work_ = mkdtemp(pattern);
    if (!input.empty()) std::ofstream(work_ + "/IN.TXT", std::ios::binary) << input << "\r\n";
    int toSession[2], fromSession[2];
    if (pipe(toSession) != 0 || pipe(fromSession) != 0) {
      problem_ = "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toSession[0], 0), dup2(fromSession[1], 1);
      close(toSession[1]), close(fromSession[0]);
      setenv("DOS_EMULATOR", "dosbox-x", 1);
      if (!cycles.empty()) setenv("DOSBOX_CYCLES", cycles.c_str(), 1);
      if (!freopen((work_ + "/stderr.txt").c_str(), "w", stderr)) _exit(122);
      std::string runner = std::string(DATA_DIR) + "/../tools/dos/run_dos.sh";
      execl(runner.c_str(), runner.c_str(), name.c_str(), "--session", work_.c_str(),
            static_cast<char*>(nullptr));
      _exit(123);
    }
    close(toSession[0]), close(fromSession[1]);
    to_ = fdopen(toSession[1], "w"), from_ = fdopen(fromSession[0], "r");
  }
  ~DosboxX() override {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0 && !ended_) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    if (!work_.empty()) std::filesystem::remove_all(work_);
  }
  std::string Problem() const override { return problem_; }
  bool Screenshot(Pixels& pixels) override {
    std::string shot = work_ + "/shot.rgb";
    if (Ask("shot " + shot).rfind("ok", 0) != 0) return false;
    std::string rgb = FileText(shot);
    if (rgb.size() != size_t{Width} * Height * 3) return false;
    pixels.resize(size_t{Width} * Height);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = reference::Pack(static_cast<uint8_t>(rgb[i * 3]), static_cast<uint8_t>(rgb[i * 3 + 1]),
                                  static_cast<uint8_t>(rgb[i * 3 + 2]));
    return true;
  }
  void Move(int dx, int dy) override { Ask("move " + std::to_string(dx) + " " + std::to_string(dy)); }
  void MoveWhileWatching(int dx, int dy, int steps,
                         const std::function<void(const Pixels&)>& check) override {
    for (int i = 0; i < steps; ++i) {
      Move(dx, dy);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Pixels s;
      if (i % (steps / 60 + 1) == 0 && Screenshot(s)) check(s);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  void Key(const std::string& key) override {
    // GLFW's key numbers, which DOSBox-X's build takes
    static const std::pair<const char*, int> named[] = {{"space", 32},  {"Return", 257}, {"Escape", 256},
                                                        {"Right", 262}, {"Left", 263},   {"Down", 264},
                                                        {"Up", 265}};
    for (auto [name, code] : named)
      if (key == name) Ask("key " + std::to_string(code));
    if (key.size() == 1) Ask("key " + std::to_string(std::toupper(static_cast<unsigned char>(key[0]))));
  }
  bool End() override {
    bool ok = Ask("end") == "ok";
    int status = 0;
    ended_ = waitpid(pid_, &status, 0) == pid_;
    return ok && ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::string File(const std::string& name) const override { return FileText(work_ + "/" + name); }
  // Whether the console shows text within 30 seconds.
  bool WaitFor(const std::string& text) { return Ask("waitfor " + text) == "ok"; }

 private:
  std::string Ask(const std::string& command) {
    if (!to_ || !from_) return "";
    std::fprintf(to_, "%s\n", command.c_str());
    std::fflush(to_);
    char line[256];
    if (!std::fgets(line, sizeof line, from_)) return "";
    std::string answer = line;
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
  std::string problem_, work_;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  pid_t pid_ = -1;
  bool ended_ = false;
};

enum class Dos { Dosbox, DosboxX };
void PrintTo(Dos dos, std::ostream* os) { *os << (dos == Dos::Dosbox ? "DOSBox 0.74" : "DOSBox-X"); }

std::unique_ptr<DosSession> Start(Dos dos, const std::string& name, const std::string& input = "",
                                  const std::string& cycles = "") {
  if (dos == Dos::Dosbox) return std::make_unique<DosboxWindow>(name, input, cycles);
  return std::make_unique<DosboxX>(name, input, cycles);
}

#define SKIP_WITHOUT(session) \
  if (!(session).Problem().empty()) GTEST_SKIP() << "DOS mouse tests skipped: " << (session).Problem()

// Bursts of relative motion, one motion event each step: a round trip
// that keeps the pointer away from the edges.
struct Burst {
  int dx, dy, steps;
};
const Burst Bursts[] = {{2, 1, 80}, {-2, 1, 80}, {-2, -1, 80}, {2, -1, 80}, {1, 2, 60}, {-1, -2, 60}};

int RingRadius(int x, int y) {
  return static_cast<int>(std::sqrt(static_cast<double>((x - 319) * (x - 319) + (y - 239) * (y - 239))));
}

reference::Screen RingAt(int x, int y) { return demos_model::RingFrame(RingRadius(x, y), x, y); }

void ExpectCleanEnd(DosSession& dos) {
  EXPECT_TRUE(dos.End()) << dos.File("stderr.txt");
  EXPECT_NE(dos.File("OUT.TXT").find("je detekovana mys..."), std::string::npos) << dos.File("OUT.TXT");
  EXPECT_EQ(dos.File("stderr.txt"), "");  // no extended memory left behind
  EXPECT_EQ(dos.File("KEYS.TXT"), "no key is waiting\r\n");
}

class DosMouse : public testing::TestWithParam<Dos> {};

TEST_P(DosMouse, RingdemoFollowsTheDriverAndRestsOnTheHostsFrame) {
  auto dos = Start(GetParam(), "RINGDEMO");
  SKIP_WITHOUT(*dos);
  int x = -1, y = -1;
  ASSERT_TRUE(dos->Rest(RingAt, x, y)) << "no first frame";
  dos->Capture();
  int shots = 0;
  for (const Burst& b : Bursts) {
    SCOPED_TRACE(testing::Message() << "burst " << b.dx << "," << b.dy);
    int fromX = x, fromY = y;
    dos->MoveWhileWatching(b.dx, b.dy, b.steps, [&](const Pixels& s) {
      ++shots;
      // every frame and every arrow is black and white; at most one arrow is whole
      for (size_t p = 0; p < s.size(); ++p)
        ASSERT_TRUE(s[p] == 0x0000 || s[p] == 0xFFFF) << "pixel " << p % Width << "," << p / Width;
      ASSERT_LE(WholeArrows(s).size(), 1u);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dos->Rest(RingAt, x, y)) << "the screen at rest is no frame of the host's";
    EXPECT_TRUE(x != fromX || y != fromY) << "the pointer did not move";
  }
  std::printf("ringdemo: %d screenshots in motion\n", shots);
  // At rest where the arrow's square crosses a bank's end with white on
  // both sides (row 102 ends bank 1 at x = 256, row 153 ends bank 2 at
  // x = 384: the arrow's row 9 is white from x + 1 to x + 5), and where
  // the screen's right and bottom edges clip it.
  const std::pair<int, int> parks[] = {{253, 93}, {381, 144}, {380, 145}, {632, 300}, {300, 470}, {636, 476}};
  for (auto [toX, toY] : parks) {
    SCOPED_TRACE(testing::Message() << "parked at " << toX << "," << toY);
    ASSERT_TRUE(dos->Park(RingAt, toX, toY, x, y)) << "at rest at " << x << "," << y << " instead";
  }
  dos->Key("x");
  ExpectCleanEnd(*dos);
}

// With a slow CPU ringdemo takes seconds to draw a frame (150 cycles a
// millisecond: 1.5 to 5 seconds on both DOSes); meanwhile the screen shows
// the frame presented last, and the arrow moves over it at once only if the
// event routine draws it (seen here within 0.3 seconds; without it, only
// after 1.5 seconds and more, when Present draws it).
TEST_P(DosMouse, BetweenRingdemosFramesTheEventRoutineMovesTheArrow) {
  auto dos = Start(GetParam(), "RINGDEMO", "", "fixed 150");
  SKIP_WITHOUT(*dos);
  int x = -1, y = -1;
  ASSERT_TRUE(dos->Rest(RingAt, x, y)) << "no first frame";
  dos->Capture();
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(testing::Message() << "try " << attempt << " from " << x << "," << y);
    int radius = RingRadius(x, y), fromX = x, fromY = y;
    auto sameRing = [&](int ax, int ay) { return demos_model::RingFrame(radius, ax, ay); };
    dos->Move(attempt % 2 ? -24 : 24, 16);
    bool moved = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!moved && std::chrono::steady_clock::now() < until) {
      Pixels s;
      int ax, ay;
      moved = dos->Screenshot(s) && LocateRest(s, sameRing, ax, ay) && (ax != fromX || ay != fromY);
    }
    EXPECT_TRUE(moved) << "the arrow did not move over the frame presented last";
    ASSERT_TRUE(dos->Rest(RingAt, x, y));
  }
  dos->Key("x");
  ExpectCleanEnd(*dos);
}

TEST_P(DosMouse, PixoArrowFollowsAtInterruptTimeAndKeysGiveTheHostsFrames) {
  const reference::Picture& landscape = demos_model::Landscape();
  auto dos = Start(GetParam(), "PIXO", "KRAJINA.PCX");
  SKIP_WITHOUT(*dos);
  int x = -1, y = -1;
  ASSERT_TRUE(dos->Rest(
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
  dos->Capture();  // the keys go to the window under the X pointer too
  dos->Key("space");
  ASSERT_TRUE(dos->Rest(frameAt, x, y));
  int shots = 0, torn = 0;
  for (const Burst& b : Bursts) {
    SCOPED_TRACE(testing::Message() << "burst " << b.dx << "," << b.dy << " at offset " << left << ","
                                    << top);
    Pixels frame = demos_model::ViewerFrame(landscape, left, top, -100, -100).pixels;  // no arrow
    int fromX = x, fromY = y;
    dos->MoveWhileWatching(b.dx, b.dy, b.steps, [&](const Pixels& s) {
      int pieces = 0;
      std::string fault = MotionFault(s, frame, pieces);
      ASSERT_EQ(fault, "") << "screenshot " << shots;
      ++shots, torn += pieces > 1;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dos->Rest(frameAt, x, y)) << "the screen at rest is no frame of the host's";
    EXPECT_TRUE(x != fromX || y != fromY) << "the pointer did not move";
    // keys while the mouse moves: the picture moves by ten pixels a key
    for (int i = 0; i < 4; ++i) {
      dos->Move(-b.dy, b.dx);
      dos->Key(i % 2 ? "Down" : "Right");
      (i % 2 ? top : left) += 10;
    }
    ASSERT_TRUE(dos->Rest(frameAt, x, y)) << "no rest frame of the host's at offset " << left << "," << top;
  }
  std::printf("pixo: %d screenshots in motion, %d with the arrow torn by a redraw\n", shots, torn);
  dos->Key("Escape");
  ExpectCleanEnd(*dos);
}

INSTANTIATE_TEST_SUITE_P(Doses, DosMouse, testing::Values(Dos::Dosbox, Dos::DosboxX),
                         [](const testing::TestParamInfo<Dos>& info) {
                           return info.param == Dos::Dosbox ? std::string("Dosbox") : std::string("DosboxX");
                         });

// Each program ended by an extended key (0, then its scan code) takes the
// whole key from the BIOS: DOS's prompt after it finds no key waiting.
TEST(DosKeys, AProgramEndedByAnExtendedKeyLeavesNoKeyForThePrompt) {
  struct Case {
    const char *name, *input, *machine, *waitingAt;
    std::vector<std::string> keys;
  } cases[] = {
      {"COLORTST", "", "svga_s3", "mam naalokovanou XMS!", {"a", "b", "c", "Right"}},
      {"RINGDEMO", "", "svga_s3", "je detekovana mys...", {"Right"}},
      {"PIXO", "MISSING.PCX", "svga_s3", "nejaka chyba...", {"Right"}},
      {"VELMORK", "", "svga_et4000", "funkce nastaveni grafickeho modu neni podporovana..", {"Right"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("DOS_MACHINE", c.machine, 1);
    DosboxX dos(c.name, c.input, "");
    unsetenv("DOS_MACHINE");
    SKIP_WITHOUT(dos);
    ASSERT_TRUE(dos.WaitFor(c.waitingAt));
    for (const std::string& key : c.keys) dos.Key(key);
    EXPECT_TRUE(dos.End()) << dos.File("stderr.txt");
    EXPECT_EQ(dos.File("stderr.txt"), "");
    EXPECT_EQ(dos.File("KEYS.TXT"), "no key is waiting\r\n");
  }
}

}  // namespace
