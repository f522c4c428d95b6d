/*
 * Throws fragments at a receiver and checks when, to whom and how often their value is paid. Emit
 * puts the value in the air, and LandFragments lets it arrive, after which the receiver's running
 * total shows the payment. With a ResourceFlights component in the scene the value takes a second
 * leg as icons before it is paid. Events placed between throw and landing, such as a pause, a save
 * or a rebound receiver, test that nothing is lost, misdirected or paid twice.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/Scene.h"
#include "game/foundation/SaveManagerBase.h"
#include "game/ui/ResourceFlights.h"
#include "support/ImageSupply.h"
#include "tests/game/units/ResourceFixture.h"

namespace {

struct FragmentTest : ResourceFixture {
  void TearDown() override {
    // The pointer is static and outlives the scene, so it is cleared before the next test could
    // reach this one's flights.
    IResourceFlights::THIS = nullptr;
    ResourceFixture::TearDown();
  }
  /// Values of the fragments in the air, in throw order.
  std::vector<int> ValuesInTheAir() const {
    std::vector<int> values;
    // Fragments in flight are looked up among the world's children. One that has landed may still
    // be a child, so InFlight filters it out.
    for (engine::Transform* child : world->Owner().GetTransform().Children())
      if (const Fragment* f = child->Owner().GetComponent<Fragment>(); f && f->InFlight()) values.push_back(f->Value);
    return values;
  }
  /// A unit of the world's live list, bound to a record of its own.
  TestUnit& Receiver() {
    // Spawned through the world rather than created loose, so that it stands in the live list with
    // a record the cases can swap.
    Unit* unit = world->SpawnUnit(std::make_shared<UnitData>(UnitType::Pickable, glm::vec3(4.0f, 0.0f, 0.0f), true));
    return AsTest(unit);
  }
};

TEST_F(FragmentTest, EmitSplitsTheValueOverAtMostOneFragmentPerUnit) {
  struct Case {
    int emitCount, totalValue;
    std::vector<int> values;
  };
  // 10 over 4 gives 2 each with 2 left over, so the last fragment is worth 2 + 2 = 4. A value of 5
  // caps the count of 12 at five fragments of 1.
  const Case cases[] = {
      {4, 10, {2, 2, 2, 4}},       // the last one carries the remainder
      {12, 5, {1, 1, 1, 1, 1}},    // never more fragments than units
      {3, 0, {}},                  // nothing to throw
  };
  Bind({});
  for (const Case& c : cases) {
    FragmentExtension::Emit(FragmentType::Fragment0, *hero, glm::vec3(0.0f), 1.0f, c.emitCount, c.totalValue);
    EXPECT_EQ(ValuesInTheAir(), c.values) << c.emitCount << " for " << c.totalValue;
    // Clears the air, so the next case lists only its own throw.
    LandFragments();
  }
  // The hero's total is not reset between the cases: 10 + 5 + 0 = 15.
  EXPECT_EQ(hero->received, 15);
}

TEST_F(FragmentTest, AThrowRisesThenFallsAndTheValueWaitsForTheCollect) {
  Bind({});
  FragmentExtension::Emit(FragmentType::Fragment0, *hero, glm::vec3(0.0f), 1.0f, 1, 7);
  Frames(10);
  const std::vector<int> values = ValuesInTheAir();
  // Asserted before the search below, which would otherwise keep just the last of several
  // fragments.
  ASSERT_EQ(values.size(), 1u);
  const Fragment* fragment = nullptr;
  for (engine::Transform* child : world->Owner().GetTransform().Children())
    if (const Fragment* f = child->Owner().GetComponent<Fragment>(); f && f->InFlight()) fragment = f;
  ASSERT_NE(fragment, nullptr);
  EXPECT_GT(fragment->GetTransform().Position().y, 0.5f) << "in the air";
  EXPECT_EQ(hero->received, 0);
  LandFragments();
  EXPECT_EQ(hero->received, 7);
}

TEST_F(FragmentTest, AReceiverThatLeftOrStandsForAnotherRecordIsNeverPaid) {
  struct Case {
    const char* name;
    std::function<void(TestUnit&)> meanwhile;
    int paid;
  };
  // The change comes after the throw, so the receiver was valid when the fragments were aimed at
  // it. Three fragments carry 2 each, which makes the 6 of the first case.
  const Case cases[] = {
      {"still there", [](TestUnit&) {}, 6},
      {"despawned", [](TestUnit& unit) { unit.OnDespawn(); }, 0},
      {"bound to another record", [](TestUnit& unit) { unit.SetData(std::make_shared<UnitData>(UnitType::Pickable)); }, 0},
  };
  Bind({});
  for (const Case& c : cases) {
    TestUnit& receiver = Receiver();
    receiver.received = 0;
    FragmentExtension::Emit(FragmentType::Fragment0, receiver, glm::vec3(0.0f), 1.0f, 3, 6);
    c.meanwhile(receiver);
    LandFragments();
    EXPECT_EQ(receiver.received, c.paid) << c.name;
  }
}

TEST_F(FragmentTest, PauseSaveAndWorldTeardownPayWhatIsStillInTheAir) {
  struct Case {
    const char* name;
    std::function<void()> event;
  };
  const Case cases[] = {
      {"pause", [&] { scene.SendApplicationPause(true); }},
      {"save", [&] { SaveManagerBase::BeforeSave.Emit(); }},
      {"world switch", [&] { world->SetSavedData(std::make_shared<WorldData>()); }},
  };
  // Each event must pay within its own call: the first checks follow it directly, with no frame in
  // between.
  for (const Case& c : cases) {
    Bind({});
    // Totals restart for each event, or the second case would read 18 instead of 9.
    hero->received = 0;
    save->globalPlayerData->metaCoins = 0;
    FragmentExtension::Emit(FragmentType::Fragment0, *hero, glm::vec3(0.0f), 1.0f, 4, 9);
    FragmentExtension::EmitMeta(glm::vec3(0.0f), 0.85f, 1, 2);
    // Two frames are enough to start the throws and too few for them to land.
    Frames(2);
    c.event();
    EXPECT_EQ(hero->received, 9) << c.name;
    EXPECT_EQ(MetaCoins(), 2) << c.name;
    // Running on after the early payment shows that the fragments do not pay a second time when
    // their flight would have ended.
    LandFragments();
    EXPECT_EQ(hero->received, 9) << c.name << ": paid once";
    EXPECT_EQ(MetaCoins(), 2) << c.name << ": paid once";
  }
}

TEST_F(FragmentTest, WithFlightsTheValueIsPaidOnArrivalAndAPauseLandsFragmentsAndIconsAlike) {
  ImageSupply supply(scene, 200);
  ResourceFlights& flights = scene.CreateObject("Flights").AddComponent<ResourceFlights>();
  flights.iconEmitter = &scene.CreateObject("Icons").AddComponent<UIEmitter>();
  flights.fragmentMotionData = FixedMotion();
  Bind({});
  FragmentExtension::Emit(FragmentType::Fragment0, *hero, glm::vec3(0.0f), 1.0f, 3, 6);
  // No live fragment is left here, yet the hero has nothing: the value has moved into the icons.
  ASSERT_TRUE(FramesUntil(120, [&] { return LiveFragments() == 0; }));
  EXPECT_EQ(flights.ValueInFlight(), 6) << "collected fragments fly on as icons";
  EXPECT_EQ(hero->received, 0);
  ASSERT_TRUE(FramesUntil(600, [&] { return flights.ValueInFlight() == 0; }));
  EXPECT_EQ(hero->received, 6);

  FragmentExtension::Emit(FragmentType::Fragment0, *hero, glm::vec3(0.0f), 1.0f, 2, 5);
  Frames(2);
  // The second throw is still in the air at the pause. Its 5 must skip the icon leg as well,
  // giving 6 + 5 = 11 at once.
  scene.SendApplicationPause(true);
  EXPECT_EQ(hero->received, 11);
  EXPECT_EQ(flights.ValueInFlight(), 0);
}

TEST_F(FragmentTest, PickedGoodsFlyAsIconsThatPayOnlyTheRecordTheyWereSentTo) {
  ImageSupply supply(scene, 200);
  ResourceFlights& flights = scene.CreateObject("Flights").AddComponent<ResourceFlights>();
  flights.iconEmitter = &scene.CreateObject("Icons").AddComponent<UIEmitter>();
  // Picked goods take this motion, while the test above sets the one for fragments.
  flights.pickableMotionData = FixedMotion();
  struct Case {
    const char* name;
    std::function<void(TestUnit&)> meanwhile;
    int paid;
  };
  const Case cases[] = {
      {"still there", [](TestUnit&) {}, 6},
      {"bound to another record", [](TestUnit& unit) { unit.SetData(std::make_shared<UnitData>(UnitType::Pickable)); }, 0},
      {"the game pauses: landed at once", [&](TestUnit&) { scene.SendApplicationPause(true); }, 6},
  };
  Bind({});
  for (const Case& c : cases) {
    TestUnit& receiver = Receiver();
    receiver.received = 0;
    // A value of 6 spread over 3 icons, sent directly without any fragment being thrown.
    FragmentExtension::FlyValueTo(glm::vec3(0.0f), receiver, 6, 3, true);
    EXPECT_EQ(receiver.received, 0) << c.name << ": paid on arrival";
    c.meanwhile(receiver);
    // In the pause case nothing is in flight any more, so this wait ends straight away.
    ASSERT_TRUE(FramesUntil(600, [&] { return flights.ValueInFlight() == 0; })) << c.name;
    EXPECT_EQ(receiver.received, c.paid) << c.name;
  }
}

TEST_F(FragmentTest, ValuelessBurstsPayNothing) {
  Bind({});
  // The hero is a real target here, so the zero below comes from the missing value and not from a
  // missing receiver.
  FragmentExtension::EmitValueless(FragmentType::Fragment0, hero, glm::vec3(0.0f), 1.0f, 5);
  EXPECT_EQ(LiveFragments(), 5);
  LandFragments();
  EXPECT_EQ(hero->received, 0);
}

}  // namespace
