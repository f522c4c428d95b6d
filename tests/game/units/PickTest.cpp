/*
 * Checks what an evolver does with a pickable it touches: pick it, lift it or leave it alone. The
 * outcome depends on the evolver's room, on whether it is alive and on AlwaysPickable. Each case
 * runs both forms of OnReceiveEvent_OnPick, on separate items so their counters do not mix.
 */
#include "game/units/IPickable.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

// A pickable that remembers how it was treated.
class TestPickable : public Fillable, public IPickable {
 public:
  int lifts = 0;
  std::vector<Character*> pickedBy;
  bool always = false;
  bool AlwaysPickable() const override { return always; }
  void Lift() override { ++lifts; }
  void Pick(Character& by) override { pickedBy.push_back(&by); }
};

class PickTest : public CharacterFixture {};

TEST_F(PickTest, AFullEvolverLiftsWhatItCannotTakeExceptWhatIsAlwaysPickable) {
  links.maxUnlocked = ToolType::Tool5;
  // Starting the world at Tool5 keeps lower tools out of the sum, so the capacity is exactly the
  // 22 set below.
  worldLinks.minTool = ToolType::Tool5;
  SetCapacity(ToolType::Tool5, 22);
  struct Case {
    const char* name;
    int current;  // of 22
    bool always;
    bool dead;
    bool picked;
    int lifts;
  };
  const Case cases[] = {
      {"room left: picked", 10, false, false, true, 0},
      {"full: lifted", 22, false, false, false, 1},
      {"full, always pickable: picked", 22, true, false, true, 0},
      {"dead: neither", 10, false, true, false, 0},
  };
  for (const Case& c : cases) {
    TestEvolver& worker = MakeEvolver(UnitType::Minion, ToolType::Tool5, c.current);
    if (c.dead) worker.Kill(nullptr);
    TestPickable& item = scene.CreateObject("Pickable").AddComponent<TestPickable>();
    item.SetData(std::make_shared<UnitData>(UnitType::Pickable, glm::vec3(0.0f), true));
    item.always = c.always;
    worker.OnReceiveEvent_OnPick(item);
    EXPECT_EQ(item.pickedBy.size(), c.picked ? 1u : 0u) << c.name;
    EXPECT_EQ(item.lifts, c.lifts) << c.name;

    // Starts as true, so the full and the dead case pass only if the call really writes false.
    // This form reports a refusal through the flag instead of lifting the item.
    bool picked = true;
    TestPickable& quiet = scene.CreateObject("Pickable").AddComponent<TestPickable>();
    quiet.SetData(std::make_shared<UnitData>(UnitType::Pickable, glm::vec3(0.0f), true));
    quiet.always = c.always;
    worker.OnReceiveEvent_OnPick(quiet, false, picked);
    EXPECT_EQ(picked, c.picked) << c.name << " (reported form)";
    EXPECT_EQ(quiet.lifts, 0) << c.name << ": the reported form never lifts";
  }
}

}  // namespace
