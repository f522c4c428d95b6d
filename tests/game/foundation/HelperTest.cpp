/*
 * Exercises the Helper functions: list reads by index or seeded random, lazy grouping by a
 * sequence, waits tied to a component, removal of spaces and slashes, and look rotations. Bad or
 * empty list reads still return a value, so those tests also capture the log to see the reason
 * reported. The wait tests step an engine::Scene by hand and let host and callbacks write into one
 * journal, whose order is then compared. Walk and ForwardOf turn ranges and rotations into values
 * that are easy to compare.
 */
#include "game/foundation/Helper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

TEST(Helper, AtClampsOnlyAboveAndSafeIndexClampsBothEnds) {
  const std::vector<std::string> list{"a", "b", "c"};
  struct Case {
    int index;
    std::string at;
    std::string safe;
  };
  // At's negative row is a caller's fault: it must read inside the list (and say so), not before it.
  const Case cases[] = {{0, "a", "a"}, {1, "b", "b"}, {2, "c", "c"}, {3, "c", "c"},
                        {7, "c", "c"}, {-2, "a", "a"}, {-1, "a", "a"}};
  for (const Case& c : cases) {
    // A capture per row ties the message to that row: one carried over from -2 would let -1 pass
    // without logging. It covers both calls, so the clamped rows 3 and 7 must stay quiet in At and
    // in SafeIndex.
    engine::ScopedLogCapture log;
    EXPECT_EQ(Helper::At(list, c.index), c.at) << c.index;
    EXPECT_EQ(Helper::SafeIndex(list, c.index), c.safe) << c.index;
    EXPECT_EQ(log.Contains("negative index"), c.index < 0) << c.index;
  }
  // With three elements, index 9 clamps to 2, so the write below turns 30 into 33; a returned copy
  // would leave 30.
  std::array<int, 3> array{10, 20, 30};
  Helper::SafeIndex(array, 9) = 33;  // a mutable list hands out a reference to the element itself
  EXPECT_EQ(array[2], 33);
}

TEST(Helper, EmptyListsReadAFreshDefaultAndSayWhy) {
  std::vector<int> empty;
  engine::Random random(3);
  engine::ScopedLogCapture log;
  Helper::At(empty, 0) = 5;  // writing into the fallback must not leak into the next read
  EXPECT_EQ(Helper::At(empty, 0), 0);
  EXPECT_EQ(Helper::SafeIndex(empty, -1), 0);
  EXPECT_EQ(Helper::Random(empty, random), 0);
  // The capture spans the At and SafeIndex calls too, so the text names Helper::Random to be met
  // by that call alone.
  EXPECT_TRUE(log.Contains("Helper::Random: the list is empty"));
}

TEST(Helper, RandomReachesEveryIndexAndNoOther) {
  const std::vector<int> list{0, 1, 2, 3};
  engine::Random random(42);
  std::array<int, 4> seen{};
  // The list holds its own indices, so a picked value can index the tally. 400 picks over four
  // values average 100 each; the bound of 50 leaves room for chance, yet an end index that is
  // never drawn stays at 0 and fails.
  for (int i = 0; i < 400; ++i) ++seen[static_cast<std::size_t>(Helper::Random(list, random))];
  for (int count : seen) EXPECT_GT(count, 50);

  engine::Random a(7), b(7);  // the same seed replays the same picks
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Helper::Random(list, a), Helper::Random(list, b));
}

// The id is the grouping key; the serial tells elements with equal ids apart and so makes their
// source order visible.
struct Tagged {
  char id;
  int serial;
};

// Flattens a range to text: {'A', 2}, {'A', 4} gives "A2 A4 ", trailing space included. The
// forwarding reference accepts named and temporary ranges without adding const, since some lazy
// views cannot be iterated when const.
std::string Walk(auto&& range) {
  std::string out;
  for (const Tagged& t : range) out += std::string(1, t.id) + std::to_string(t.serial) + " ";
  return out;
}

TEST(Helper, OrderBySequenceGroupsBySequenceInSourceOrder) {
  const std::vector<Tagged> source{{'B', 1}, {'A', 2}, {'C', 3}, {'A', 4}};
  const auto id = [](const Tagged& t) { return t.id; };
  struct Case {
    std::vector<char> order;
    std::string expected;
  };
  // The order list drives the output, and the source decides only the order within one id. For
  // {'A', 'B'}, A collects 2 and 4 before B gives 1, although B stands first in the source.
  const Case cases[] = {
      {{'A', 'B'}, "A2 A4 B1 "},        // C is not in the sequence, so it is left out
      {{'A', 'A'}, "A2 A4 A2 A4 "},     // a repeated id yields its elements again
      {{'Z', 'C'}, "C3 "},              // an id no element has yields nothing
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(Helper::OrderBySequence(source, c.order, id)), c.expected);
}

TEST(Helper, OrderBySequenceIsEvaluatedWhenWalked) {
  std::vector<Tagged> source{{'A', 1}};
  std::vector<char> order{'B', 'A'};
  int calls = 0;
  auto ordered = Helper::OrderBySequence(source, order, [&](const Tagged& t) {
    ++calls;
    return t.id;
  });
  EXPECT_EQ(calls, 0);
  // Added after the range was built, so B2 in the output shows that the range refers to the live
  // vector. The push may reallocate, so the range must not hold iterators taken earlier.
  source.push_back({'B', 2});
  EXPECT_EQ(Walk(ordered), "B2 A1 ");
  // A temporary source is owned by the range, so walking it later reads no dead list.
  auto owned = Helper::OrderBySequence(std::vector<Tagged>{{'X', 9}, {'Y', 8}}, std::vector<char>{'Y', 'X'},
                                       [](const Tagged& t) { return t.id; });
  EXPECT_EQ(Walk(owned), "Y8 X9 ");
}

// Marks its Update and LateUpdate in the journal as fixed points for placing the wait callbacks
// within a frame. The journal belongs to the test and must outlive the last frame; while it is
// null, nothing is recorded.
class Host : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;

 protected:
  void Update() override {
    if (journal) journal->push_back("update");
  }
  void LateUpdate() override {
    if (journal) journal->push_back("late");
  }
};

TEST(Helper, WaitHelpersRunOnTheirFrameAndNeverOnAnInactiveHost) {
  engine::Scene scene;
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> journal;
  host.journal = &journal;
  // Takes the host through its first frame before any wait starts; the clear then drops what that
  // frame wrote.
  scene.Frame(0.02f);
  journal.clear();

  // Registered first but expected last, so plain registration order cannot produce the journal
  // below: the next-frame callback falls between Update and LateUpdate, this one after both.
  EXPECT_TRUE(Helper::WaitForFrame(host, [&] { journal.push_back("end of frame"); }));
  EXPECT_TRUE(Helper::WaitForNull(host, [&] { journal.push_back("next frame"); }));
  EXPECT_TRUE(journal.empty());
  scene.Frame(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"update", "next frame", "late", "end of frame"}));

  bool open = false;
  int completions = 0;
  EXPECT_TRUE(Helper::WaitUntil(host, [&] { return open; }, [&] { ++completions; }));
  scene.Frame(0.02f);
  EXPECT_EQ(completions, 0);
  open = true;
  // Two frames with the condition true: a wait that kept polling after completing would count 2.
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  EXPECT_EQ(completions, 1);

  // An inactive host refuses all three waits. Reactivating it and running a frame shows that the
  // refused callbacks were dropped, not queued, even where the condition is already true.
  host.Owner().SetActive(false);
  int ran = 0;
  EXPECT_FALSE(Helper::WaitForFrame(host, [&] { ++ran; }));
  EXPECT_FALSE(Helper::WaitForNull(host, [&] { ++ran; }));
  EXPECT_FALSE(Helper::WaitUntil(host, [] { return true; }, [&] { ++ran; }));
  host.Owner().SetActive(true);
  scene.Frame(0.02f);
  EXPECT_EQ(ran, 0);
}

TEST(Helper, WaitUntilIsCancelledWithItsHost) {
  engine::Scene scene;
  Host& host = scene.CreateObject("host").AddComponent<Host>();
  int completions = 0;
  // The condition already holds, so only the disabling before the first frame prevents completion;
  // enabling the host again does not revive the wait.
  Helper::WaitUntil(host, [] { return true; }, [&] { ++completions; });
  host.SetEnabled(false);
  host.SetEnabled(true);
  scene.Frame(0.02f);
  EXPECT_EQ(completions, 0);
}

TEST(Helper, TrimSpacesDropsSpacesAndSlashesOnly) {
  // Removal also applies inside the text, not just at its ends. The last row puts multi-byte
  // characters around the dropped ones, and their bytes must come through whole.
  const std::pair<std::string, std::string> cases[] = {
      {"a b/c", "abc"}, {" /a//b  ", "ab"}, {"", ""}, {"a-b_c", "a-b_c"}, {"木 /材", "木材"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Helper::TrimSpaces(in), out) << in;
}

// These tests take +z as forward, so rotating it gives the direction faced.
glm::vec3 ForwardOf(const glm::quat& q) { return q * glm::vec3(0, 0, 1); }

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Helper, AngleLooksAlongTheDirectionWithWorldUp) {
  // Looks along start − end, i.e. from end towards start.
  const glm::quat q = Helper::Angle(glm::vec3(3, 4, 0), glm::vec3(0, 0, 0));
  // (3, 4, 0) has length 5, which gives (0.6, 0.8, 0).
  ExpectNear(ForwardOf(q), glm::vec3(0.6f, 0.8f, 0.0f));
  EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);  // its up leans to world up: no roll
  // AngleFlat drops the height, so (3, 4, 0) becomes (3, 0, 0) and faces +x. In the vec2 form
  // below, the second component is z.
  ExpectNear(ForwardOf(Helper::AngleFlat(glm::vec3(3, 4, 0), glm::vec3(0, 0, 0))), glm::vec3(1, 0, 0));
  ExpectNear(ForwardOf(Helper::Angle(glm::vec2(0, -2))), glm::vec3(0, 0, -1));
  ExpectNear(Helper::Angle(glm::vec2(0, 1)) * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0));  // +z is identity

  // The fallback must come back exactly, hence EXPECT_EQ. A length of 1e-6 counts as no direction,
  // while 1e-3 is still normalised and used.
  const glm::quat fallback = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  EXPECT_EQ(Helper::Angle(glm::vec3(0), fallback), fallback);
  EXPECT_EQ(Helper::Angle(glm::vec3(1e-6f, 0, 0), fallback), fallback);
  ExpectNear(ForwardOf(Helper::Angle(glm::vec3(0, 0, 1e-3f), fallback)), glm::vec3(0, 0, 1));

  // Degenerate directions still give usable rotations (a unit standing on its target).
  for (const glm::quat& r : {Helper::Angle(glm::vec3(0, 2, 0), glm::vec3(0)), Helper::AngleFlat(glm::vec3(0, 5, 0), glm::vec3(0))}) {
    // Straight up is parallel to world up, so their cross product is zero, and a flattened
    // vertical direction has no length. Normalising either zero vector would put NaN into the
    // rotation.
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
  }
  ExpectNear(ForwardOf(Helper::Angle(glm::vec3(0, 2, 0), glm::vec3(0))), glm::vec3(0, 1, 0));
}

}  // namespace
