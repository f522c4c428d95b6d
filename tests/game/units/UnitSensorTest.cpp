/*
 * Drives a unit sensor and checks the list it builds, the unit it holds as Current, and the read
 * and dispatch signals it raises. The first tests report units by hand through OnUnitEnter on a
 * bare sensor; the two about sleeping go through a hunter's own sensor and look at what the hunter
 * is left interacting with. One test lets collider overlaps do the reporting while frames run.
 * Registered sensors sit in a static list shared by the whole process, so the size check in the
 * last test relies on earlier tests leaving none behind.
 */
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

class UnitSensorTest : public CharacterFixture {
 protected:
  // The order of kinds is the sensor's priority: units of an earlier kind are listed first
  // whatever their distance. No collider is added here, so tests using this helper report units
  // themselves.
  UnitSensor& MakeSensor(std::vector<UnitType> kinds, glm::vec3 at = glm::vec3(0.0f)) {
    engine::GameObject& object = scene.CreateObject("Sensor");
    object.GetTransform().SetPosition(at);
    UnitSensor& sensor = object.AddComponent<UnitSensor>();
    sensor.unitTypes = std::move(kinds);
    sensor.Register();
    return sensor;
  }
};

struct Placed {
  UnitType type;
  glm::vec3 at;
};

TEST_F(UnitSensorTest, OrdersByKindPriorityThenDistanceKeepingTiesInArrivalOrder) {
  struct Case {
    const char* name;
    std::vector<UnitType> kinds;
    std::vector<Placed> arrivals;
    std::vector<int> order;  // indexes into arrivals
  };
  // The sensor stands at the origin, so the length of a position is its distance. In the second
  // case the lengths are 5, 2 and 3, which gives the order 1, 2, 0. In the height case (1, 3, 0)
  // is about 3.16 away and loses to the unit at 2, though it would win if only x and z were
  // measured.
  const Case cases[] = {
      {"a far resource before a near enemy",
       {UnitType::Resource, UnitType::Enemy},
       {{UnitType::Enemy, {1, 0, 0}}, {UnitType::Resource, {9, 0, 0}}},
       {1, 0}},
      {"nearer first within a kind",
       {UnitType::Resource},
       {{UnitType::Resource, {5, 0, 0}}, {UnitType::Resource, {2, 0, 0}}, {UnitType::Resource, {0, 0, 3}}},
       {1, 2, 0}},
      {"equal distance keeps arrival order",
       {UnitType::Resource},
       {{UnitType::Resource, {2, 0, 0}}, {UnitType::Resource, {0, 0, 2}}, {UnitType::Resource, {-2, 0, 0}}},
       {0, 1, 2}},
      {"height counts in the distance",
       {UnitType::Enemy},
       {{UnitType::Enemy, {1, 3, 0}}, {UnitType::Enemy, {2, 0, 0}}},
       {1, 0}},
      {"kinds it does not sense never join",
       {UnitType::Enemy},
       {{UnitType::Resource, {1, 0, 0}}, {UnitType::Enemy, {4, 0, 0}}},
       {1}},
  };
  for (const Case& c : cases) {
    UnitSensor& sensor = MakeSensor(c.kinds);
    std::vector<Unit*> units;
    int reads = 0;
    // Connected before the first arrival, so the read for the first unit is counted too.
    sensor.onUnitSensorRead.Connect([&] { ++reads; });
    for (const Placed& p : c.arrivals) {
      units.push_back(&MakeTarget(p.type, p.at));
      sensor.OnUnitEnter(*units.back());
      sensor.OnUnitEnter(*units.back());  // a second report of the same unit changes nothing
    }
    std::vector<Unit*> expected;
    for (int i : c.order) expected.push_back(units[static_cast<std::size_t>(i)]);
    std::vector<Unit*> got;
    for (const auto& h : sensor.units) got.push_back(h.Get());
    EXPECT_EQ(got, expected) << c.name;
    // Current follows the head of the sorted list, not the first arrival: in the first case the
    // enemy arrives alone, then gives way to the resource.
    EXPECT_EQ(sensor.Current.Get(), expected.front()) << c.name;
    // In the last case four reports give one read: both for the resource are ignored, and the
    // enemy's second is a repeat.
    EXPECT_EQ(reads, static_cast<int>(c.order.size())) << c.name << ": one read per unit that joined";
  }
}

// RequestNext takes the unit to move on from, not the one wanted, so passing a makes b current. At
// the end of the list, or for an unlisted unit, it leaves Current alone and raises no read.
TEST_F(UnitSensorTest, RequestNextMovesOnOnlyWhenThereIsANext) {
  UnitSensor& sensor = MakeSensor({UnitType::Resource});
  TestTarget& a = MakeTarget(UnitType::Resource, {1, 0, 0});
  TestTarget& b = MakeTarget(UnitType::Resource, {2, 0, 0});
  TestTarget& stranger = MakeTarget(UnitType::Resource, {3, 0, 0});
  sensor.OnUnitEnter(a);
  sensor.OnUnitEnter(b);
  int reads = 0;
  // Connected after both units have joined, so only reads caused by RequestNext are counted.
  sensor.onUnitSensorRead.Connect([&] { ++reads; });
  sensor.RequestNext(a);
  EXPECT_EQ(sensor.Current.Get(), &b);
  EXPECT_EQ(reads, 1);
  sensor.RequestNext(b);  // the last one
  sensor.RequestNext(stranger);  // not listed
  EXPECT_EQ(sensor.Current.Get(), &b);
  EXPECT_EQ(reads, 1);
}

// Dropping far, which is listed but not current, removes it silently. It goes first so that near
// is the last unit left: when near is dropped too, there is nothing to reassign to and Current
// becomes null.
TEST_F(UnitSensorTest, DispatchRaisesOnlyForTheCurrentUnitAndReassigns) {
  UnitSensor& sensor = MakeSensor({UnitType::Resource});
  TestTarget& near = MakeTarget(UnitType::Resource, {1, 0, 0});
  TestTarget& far = MakeTarget(UnitType::Resource, {2, 0, 0});
  sensor.OnUnitEnter(near);
  sensor.OnUnitEnter(far);
  std::vector<Unit*> dispatched;
  sensor.onUnitDispatch.Connect([&](Unit& u) { dispatched.push_back(&u); });
  sensor.Dispatch(far);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_FALSE(sensor.Contains(far));
  // WarnAll is static and is told only the unit, so this also checks that a warning reaches the
  // sensor without the test naming it.
  UnitSensor::WarnAll(near);
  EXPECT_EQ(dispatched, std::vector<Unit*>{&near});
  EXPECT_TRUE(sensor.Current.IsNull());
}

TEST_F(UnitSensorTest, ASensorAsleepDuringAWarningNeverTurnsToTheWarnedUnitWhenItWakes) {
  TestCharacter& hunter = MakeCharacter(UnitType::Minion, 10.0f, {0, 0, 0}, {UnitType::Enemy});
  TestCharacter& prey = MakeCharacter(UnitType::Enemy, 1.0f, {1, 0, 0}, {});
  UnitSensor& sensor = *hunter.unitSensor;
  sensor.OnUnitEnter(prey);
  ASSERT_EQ(hunter.CurrentInteractedUnit.Get(), &prey);

  sensor.Owner().SetActive(false);
  prey.Kill(&hunter);  // its WarnAll passes the sleeping sensor by
  EXPECT_EQ(prey.begins, 1);
  // Waking has to make up for the missed warning: the dead unit leaves the list, the hunter's slot
  // is emptied, and the interaction has ended exactly once, not twice.
  sensor.Owner().SetActive(true);

  EXPECT_TRUE(hunter.CurrentInteractedUnit.IsNull());
  EXPECT_EQ(prey.ends, 1);
  EXPECT_FALSE(sensor.Contains(prey));
  sensor.OnUnitEnter(prey);  // a late overlap report of the dead one
  EXPECT_TRUE(hunter.CurrentInteractedUnit.IsNull());
  EXPECT_EQ(prey.begins, 1);
}

// Runs once with the removed unit resting in its pool and once with its clone already reused. A
// handle to the old unit must not match the new one, although both live in the same object.
TEST_F(UnitSensorTest, AUnitRemovedWhileTheSensorSleepsIsNeverHitNorTakenUpAgain) {
  for (const bool handedOutAgain : {false, true}) {
    SCOPED_TRACE(handedOutAgain ? "its clone handed out again" : "back in its pool");
    TestEvolver& hunter = MakeEvolver(UnitType::Minion, ToolType::Tool2, 0);  // its hits reach the target
    TestTarget& node = SpawnPooled<TestTarget>(std::make_shared<UnitData>(UnitType::Resource, glm::vec3(1, 0, 0), true));
    // Counters survive a trip through the pool, so a clone reused from the first pass would
    // otherwise start with old counts.
    node.begins = node.ends = 0;
    node.hits.clear();
    UnitSensor& sensor = *hunter.unitSensor;
    sensor.OnUnitEnter(node);
    ASSERT_EQ(hunter.CurrentInteractedUnit.Get(), &node);

    sensor.Owner().SetActive(false);
    node.OnRemoveFromWorld();  // used up: the world lets it go and it returns to its pool
    // The result is not kept because the pool hands out the same clone: from here on node names
    // the new unit, which is why the later report of node is accepted in this pass.
    if (handedOutAgain)
      SpawnPooled<TestTarget>(std::make_shared<UnitData>(UnitType::Resource, glm::vec3(1, 0, 0), true));
    hunter.OnReceiveEvent_Hit();  // the tool still swings while the sensor is off
    EXPECT_TRUE(node.hits.empty()) << "the removed unit is not hit";
    sensor.Owner().SetActive(true);

    EXPECT_TRUE(hunter.CurrentInteractedUnit.IsNull()) << "the slot lets go on waking";
    sensor.OnUnitEnter(node);  // a late overlap report of the removed one
    hunter.OnReceiveEvent_Hit();
    if (!handedOutAgain) {
      EXPECT_TRUE(hunter.CurrentInteractedUnit.IsNull());
      EXPECT_TRUE(node.hits.empty());
      EXPECT_EQ(node.begins, 1) << "no new interaction with the removed unit";
    } else {
      // One begin belongs to the old unit and one to the new. The single hit comes from the second
      // swing, since the first one found nothing to hit.
      EXPECT_EQ(node.begins, 2) << "the clone's new unit is a new interaction";
      EXPECT_EQ(node.hits.size(), 1u);
    }
  }
}

// Sizes and distances are chosen so that only the unit's own collider may count. Overlaps are
// reported while frames run, so every move is followed by frames before the list is checked.
TEST_F(UnitSensorTest, TriggerOverlapsFillAndEmptyTheList) {
  engine::GameObject& sensorObject = scene.CreateObject("Volume");
  sensorObject.AddComponent<engine::CircleCollider>(2.0f).SetTrigger(true);
  UnitSensor& sensor = sensorObject.AddComponent<UnitSensor>();
  sensor.unitTypes = {UnitType::Resource};
  sensor.Register();

  TestTarget& node = MakeTarget(UnitType::Resource, {5, 0, 0});
  node.Owner().AddComponent<engine::CircleCollider>(0.5f);
  // A child of the unit's object, so it moves along with it. At distance 5 its radius of 4 plus
  // the sensor's 2 overlap, while the unit's own 0.5 plus 2 do not; the list must stay empty.
  engine::CircleCollider& otherVolume = scene.CreateObject("OtherSensor", &node.Owner()).AddComponent<engine::CircleCollider>(4.0f);
  otherVolume.SetTrigger(true);  // another unit's sensor volume reaching this one is not the unit
  Frames(2);
  EXPECT_TRUE(sensor.units.empty());

  node.SetPosition({1, 0, 0});
  Frames(2);
  ASSERT_EQ(sensor.Current.Get(), &node);
  std::vector<Unit*> dispatched;
  sensor.onUnitDispatch.Connect([&](Unit& u) { dispatched.push_back(&u); });
  // At distance 8 even the larger volume is out of reach (4 + 2 = 6). The unit was current, so its
  // leaving also raises the dispatch signal.
  node.SetPosition({8, 0, 0});
  Frames(2);
  EXPECT_TRUE(sensor.units.empty());
  EXPECT_EQ(dispatched, std::vector<Unit*>{&node});
}

// MakeSensor has registered the sensor once already, so the two calls here are repeats. Clear
// empties the list even though the sensor itself still exists.
TEST_F(UnitSensorTest, RegisteringAgainDoesNotListASensorTwice) {
  UnitSensor& sensor = MakeSensor({UnitType::Resource});
  sensor.Register();
  sensor.Register();
  EXPECT_EQ(UnitSensor::UnitSensors.size(), 1u);
  UnitSensor::Clear();
  EXPECT_TRUE(UnitSensor::UnitSensors.empty());
}

}  // namespace
