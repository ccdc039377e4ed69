// The rules of a scripted run on a port made of a list of events: which
// request each event answers, the snapshot at the first meeting only, and
// the requests that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/shared/script_rules.h"

namespace {

struct Event {
  script::Kind kind;
  uint32_t idle = 0;
};

struct Misfit {
  std::string asked;
  bool ended;
};

// Records what the rules do: "m<i>" a mouse event delivered, "s<i>" the
// snapshot of event i.
class ListPort : public script::Player {
 public:
  explicit ListPort(std::vector<Event> events) : events_(std::move(events)) {}
  std::string log;
  size_t next = 0;

 private:
  bool AtEnd() override { return next >= events_.size(); }
  script::Kind Current() override { return events_[next].kind; }
  uint32_t CurrentIdleCount() override { return events_[next].idle; }
  void DeliverCurrentMouse() override { log += "m" + std::to_string(next) + " "; }
  void Advance() override { ++next; }
  void Snapshot() override { log += "s" + std::to_string(next) + " "; }
  [[noreturn]] void Misfit(const char* asked, bool ended) override { throw ::Misfit{asked, ended}; }
  std::vector<Event> events_;
};

using script::Kind;

TEST(ScriptRules, AnIdleEventAnswersNoKeyToItsCountOfKeyTests) {
  ListPort port({{Kind::Idle, 2}, {Kind::Idle, 0}, {Kind::Key}});
  EXPECT_FALSE(port.KeyTest());
  EXPECT_FALSE(port.KeyTest());
  EXPECT_TRUE(port.KeyTest());  // "idle 0" answers nothing
  EXPECT_EQ(port.next, 2u);
}

TEST(ScriptRules, MouseEventsGoFirstAndAKeyIsSnappedOnceWhenFirstMet) {
  ListPort port({{Kind::Mouse}, {Kind::Key}, {Kind::Mouse}, {Kind::Mouse}, {Kind::Line}});
  EXPECT_TRUE(port.KeyTest());
  EXPECT_TRUE(port.KeyTest());
  port.ToKey();
  port.Take();
  port.ToLine();
  port.Take();
  EXPECT_EQ(port.log, "m0 s1 m2 m3 s4 ");
}

TEST(ScriptRules, ARequestTheNextEventDoesNotFitEndsTheRun) {
  struct Case {
    std::vector<Event> events;
    void (*request)(ListPort&);
    const char* asked;
    bool ended;
  } cases[] = {
      {{{Kind::Line}}, [](ListPort& p) { p.ToKey(); }, "a key", false},
      {{{Kind::Key}}, [](ListPort& p) { p.ToLine(); }, "a line", false},
      {{{Kind::Line}}, [](ListPort& p) { p.KeyTest(); }, "a key test", false},
      {{{Kind::Mouse}}, [](ListPort& p) { p.ToKey(); }, "a key", true},
      {{{Kind::Idle, 1}}, [](ListPort& p) { p.KeyTest(), p.KeyTest(); }, "a key test", true},
      {{}, [](ListPort& p) { p.ToLine(); }, "a line", true},
  };
  for (const Case& c : cases) {
    ListPort port(c.events);
    try {
      c.request(port);
      ADD_FAILURE() << "no misfit for " << c.asked;
    } catch (const Misfit& m) {
      EXPECT_EQ(m.asked, c.asked);
      EXPECT_EQ(m.ended, c.ended) << c.asked;
    }
  }
}

}  // namespace
