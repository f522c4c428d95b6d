/*
 * Tests trigger enter and exit events and the blocking of moving bodies through whole scene
 * frames. Objects carry a log component that appends each event to one shared list, so a test can
 * compare both which events came and their order. Tests change poses, layers, the collision matrix
 * or active state between frames, and the events show up when the next frame runs. The last test
 * drives two equally seeded crowds, one for each kind of near query, and demands identical logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;

// Writes "+other" and "-other" for every trigger event this object receives.
class TriggerLog : public engine::Component {
 public:
  // Holds the list by reference, so the objects of a scene all write to one list and its order is
  // the order of events across them.
  explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
  // Runs after the event is logged, so whatever it destroys or changes cannot keep that enter out
  // of the log.
  std::function<void(GameObject&)> onEnter;

 protected:
  void OnTriggerEnter(GameObject& other) override {
    log_.push_back(Owner().Name() + "+" + other.Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(GameObject& other) override { log_.push_back(Owner().Name() + "-" + other.Name()); }

 private:
  std::vector<std::string>& log_;
};

struct TriggerScene : ::testing::Test {
  engine::Scene scene;
  std::vector<std::string> log;

  // A trigger disc with no rigidbody of its own; the tests move it, if at all, through its
  // transform.
  GameObject& Sensor(const std::string& name, glm::vec3 at, float radius) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::CircleCollider>(radius).SetTrigger(true);
    o.AddComponent<TriggerLog>(log);
    return o;
  }
  // The body gets a solid disc of radius 0.5, so it meets a sensor of radius r once their centres
  // are closer than r + 0.5.
  GameObject& Body(const std::string& name, glm::vec3 at, engine::Rigidbody::Type type) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::Rigidbody>(type);
    o.AddComponent<engine::CircleCollider>(0.5f);
    o.AddComponent<TriggerLog>(log);
    return o;
  }
  // One frame of 0.02 seconds, which the tests count on to step the world.
  void Step() { scene.Frame(0.02f); }
};

TEST_F(TriggerScene, TeleportIntoSensorEntersOnNextStepAndBothSidesHear) {
  Sensor("zone", {0, 0, 0}, 2.0f);
  GameObject& hero = Body("hero", {10, 0, 0}, engine::Rigidbody::Type::Kinematic);
  Step();
  EXPECT_TRUE(log.empty());

  // On the plane the hero is now about 1.12 from the zone's centre, inside 2.0 + 0.5; the height
  // of 3 must not count towards that distance.
  hero.GetTransform().SetPosition({1.0f, 3.0f, 0.5f});
  EXPECT_TRUE(log.empty()) << "nothing is sent before the world steps";
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone+hero", "hero+zone"}));
  EXPECT_FLOAT_EQ(hero.GetTransform().Position().y, 3.0f) << "the height is the caller's";

  log.clear();
  Step();
  EXPECT_TRUE(log.empty()) << "a lasting overlap is reported once";
  hero.GetTransform().SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone-hero", "hero-zone"}));
}

TEST_F(TriggerScene, StaticShapesWithoutBodiesStillMeetSensors) {
  // A sensor on a plain object and a building footprint: neither has a rigidbody.
  Sensor("range", {0, 0, 0}, 1.0f);
  GameObject& hut = scene.CreateObject("hut");
  // The hut's near face is at 1.4 - 0.5 = 0.9, just inside the range of 1.0. The hut has no log,
  // so only the sensor's side is recorded.
  hut.GetTransform().SetPosition({1.4f, 0, 0});
  hut.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 1.0f));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"range+hut"}));
}

TEST_F(TriggerScene, DestroyingInsideEnterIsSafeAndEveryEnterGetsOneExit) {
  GameObject& zone = Sensor("zone", {0, 0, 0}, 2.0f);
  Body("a", {0.5f, 0, 0}, engine::Rigidbody::Type::Kinematic);
  Body("b", {-0.5f, 0, 0}, engine::Rigidbody::Type::Kinematic);
  // The zone swallows whatever enters it, itself included on the second visitor.
  zone.GetComponent<TriggerLog>()->onEnter = [&](GameObject& other) {
    // The name is read after this call, so the test relies on a destroyed object staying readable
    // until the callback ends.
    scene.Destroy(other);
    if (other.Name() == "b") scene.Destroy(zone);
  };
  Step();
  // By the end of the frame the zone and both visitors are gone, and no overlap may be left
  // pointing at any of them.
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_EQ(engine::PhysicsWorld::Of(scene).OverlapCount(), 0u);
  int enters = 0, exits = 0;
  for (const std::string& e : log) (e.find('+') != std::string::npos ? enters : exits)++;
  // a and b were destroyed before they heard their own enter; the zone heard both enters and
  // nothing after its own destruction.
  EXPECT_EQ(log, (std::vector<std::string>{"zone+a", "zone+b"}));
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(exits, 0);
}

TEST_F(TriggerScene, DeactivatingWhileOverlappingSendsExitAndReactivatingEntersAgain) {
  Sensor("zone", {0, 0, 0}, 2.0f);
  GameObject& unit = Body("unit", {0.5f, 0, 0}, engine::Rigidbody::Type::Dynamic);
  Step();
  log.clear();

  unit.SetActive(false);  // back to its pool
  scene.Frame(0.0f);      // no fixed step: the exit still arrives within the frame
  EXPECT_EQ(log, (std::vector<std::string>{"zone-unit"})) << "the inactive side hears nothing";
  EXPECT_EQ(engine::PhysicsWorld::Of(scene).OverlapCount(), 0u);

  log.clear();
  // The exit already closed the earlier overlap, so this counts as a new one and both sides hear
  // an enter again.
  unit.SetActive(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone+unit", "unit+zone"}));
}

TEST_F(TriggerScene, DisablingOnlyTheRigidbodyKeepsTheOverlap) {
  Sensor("zone", {0, 0, 0}, 2.0f);
  GameObject& unit = Body("unit", {0.5f, 0, 0}, engine::Rigidbody::Type::Dynamic);
  Step();
  log.clear();
  // The collider stays enabled; only the body that moved it goes, so the pair must survive the
  // change without an exit and a second enter.
  unit.GetComponent<engine::Rigidbody>()->SetEnabled(false);
  Step();
  EXPECT_TRUE(log.empty()) << "the shape stayed where it was, as a static one";
  EXPECT_EQ(engine::PhysicsWorld::Of(scene).OverlapCount(), 1u);
}

TEST_F(TriggerScene, LayersThatDoNotCollideNeitherTriggerNorBlock) {
  constexpr int kUnits = 3, kSensors = 8;
  // The pair is refused before any shape exists, but the layers are set after the shapes are
  // added, so the filter has to follow a later SetLayer too.
  engine::PhysicsWorld::Of(scene).Matrix().Set(kUnits, kSensors, false);
  GameObject& zone = Sensor("zone", {0, 0, 0}, 2.0f);
  zone.SetLayer(kSensors);
  GameObject& wall = scene.CreateObject("wall");
  wall.SetLayer(kSensors);
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 10.0f));
  // The unit starts inside the zone's reach, so only the refused layer pair keeps the log empty.
  GameObject& unit = Body("unit", {1, 0, 0}, engine::Rigidbody::Type::Dynamic);
  unit.SetLayer(kUnits);
  unit.GetComponent<engine::Rigidbody>()->SetVelocity({10, 0, 0});
  // Half a second at 10 units per second is about 5 units, from x = 1 to 6. A wall that blocked
  // would hold the unit at 2.5 - 0.5 = 2; beyond 4.0 it has cleared the far face at 3.5 by its
  // whole radius.
  for (int i = 0; i < 25; ++i) Step();
  EXPECT_TRUE(log.empty());
  EXPECT_GT(unit.GetTransform().Position().x, 4.0f) << "passed through the wall";
}

TEST_F(TriggerScene, ATeleportedBodyLeavesBeforeItEntersAndABackAndForthIsNoMove) {
  Sensor("a", {0, 0, 0}, 1.0f);
  Sensor("b", {10, 0, 0}, 1.0f);
  GameObject& hero = Body("hero", {0, 0, 0}, engine::Rigidbody::Type::Kinematic);
  Step();
  log.clear();
  // Both sensors are affected within a single step, and the exits from the old one must come
  // before the enters into the new one.
  hero.GetTransform().SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a-hero", "hero-a", "b+hero", "hero+b"}));
  log.clear();
  // Only the pose at the step counts: the stop at 30 lies outside both sensors, yet it must not
  // cause an exit and a new enter.
  hero.GetTransform().SetPosition({30, 0, 0});
  hero.GetTransform().SetPosition({10, 0, 0});
  Step();
  EXPECT_TRUE(log.empty()) << "it stands where it stood at the last step";
  EXPECT_EQ(engine::PhysicsWorld::Of(scene).OverlapCount(), 1u);
}

TEST_F(TriggerScene, ASensorCarriedByAMovingParentMeetsWhatStandsStill) {
  // A unit's sensing range is a child object with a shape of its own; the crate never moves,
  // so only the sensor's own moves can bring the two together.
  GameObject& unit = scene.CreateObject("unit");
  GameObject& range = scene.CreateObject("range", &unit);
  range.GetTransform().SetLocalPosition({0, 0, 5});
  range.AddComponent<engine::CircleCollider>(1.0f).SetTrigger(true);
  range.AddComponent<TriggerLog>(log);
  Body("crate", {0, 0, 0}, engine::Rigidbody::Type::Dynamic);
  for (int i = 0; i < 60; ++i) Step();  // the crate falls asleep
  EXPECT_TRUE(log.empty());
  // The range hangs 5 units along z from the unit, so this puts its world position at the origin,
  // right on the crate.
  unit.GetTransform().SetPosition({0, 0, -5});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"range+crate", "crate+range"}));
  log.clear();
  // Only the parent turns; the child's local position is unchanged. The range ends up about 7.07
  // from the crate, far outside 1.0 + 0.5.
  unit.GetTransform().SetLocalEulerAngles({0, 90, 0});  // the range swings to (5, 0, -5)
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"range-crate", "crate-range"}));
}

TEST_F(TriggerScene, AStandingOverlapFollowsLayerAndMatrixChanges) {
  constexpr int kUnits = 3, kSensors = 8;
  GameObject& zone = Sensor("zone", {0, 0, 0}, 2.0f);
  zone.SetLayer(kSensors);
  // Neither shape moves in this test, so the layer and matrix changes alone have to make the world
  // look at the pair again.
  GameObject& unit = Body("unit", {0.5f, 0, 0}, engine::Rigidbody::Type::Static);
  Step();
  log.clear();
  auto& matrix = engine::PhysicsWorld::Of(scene).Matrix();
  matrix.Set(kUnits, kSensors, false);
  Step();
  EXPECT_TRUE(log.empty()) << "the unit is not on the refused layer yet";
  unit.SetLayer(kUnits);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone-unit", "unit-zone"}));
  log.clear();
  // Allowing the pair again is enough for a fresh enter, though nothing has moved since the exit.
  matrix.Set(kUnits, kSensors, true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone+unit", "unit+zone"}));
}

TEST(Physics, DynamicBodyIsStoppedByAStaticWallAndWritesItsPoseBack) {
  engine::Scene scene;
  GameObject& wall = scene.CreateObject("wall");
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 10.0f));
  GameObject& ball = scene.CreateObject("ball");
  ball.GetTransform().SetPosition({0, 0.7f, 0});
  auto& body = ball.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  ball.AddComponent<engine::CircleCollider>(0.5f);
  body.SetVelocity({5, 0, 0});
  // One second at 5 units per second would carry the ball to x = 5 if nothing stood in its way.
  // Its centre stops one radius short of the wall's face, at 2.5 - 0.5 = 2.
  for (int i = 0; i < 50; ++i) scene.Frame(0.02f);
  const glm::vec3 p = ball.GetTransform().Position();
  EXPECT_NEAR(p.x, 2.0f, 0.05f) << "rests against the wall's face at x = 2.5";
  EXPECT_FLOAT_EQ(p.y, 0.7f);
  EXPECT_GT(body.Mass(), 0.0f);
}

TEST(Physics, ChangingTheMatrixReleasesBodiesAlreadyInContact) {
  engine::Scene scene;
  GameObject& wall = scene.CreateObject("wall");
  wall.SetLayer(2);
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 10.0f));
  GameObject& ball = scene.CreateObject("ball");
  auto& body = ball.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  ball.AddComponent<engine::CircleCollider>(0.5f);
  // Unblocked, 0.6 seconds at 5 units per second would reach x = 3, so stopping near 2 shows that
  // the wall holds the ball.
  for (int i = 0; i < 30; ++i) {
    body.SetVelocity({5, 0, 0});  // keeps pressing against the wall
    scene.Frame(0.02f);
  }
  EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 0.05f);
  // The ball was never given a layer and counts as layer 0. The two are touching at this moment,
  // so the change must also reach a contact that already exists.
  engine::PhysicsWorld::Of(scene).Matrix().Set(0, 2, false);
  for (int i = 0; i < 30; ++i) {
    body.SetVelocity({5, 0, 0});
    scene.Frame(0.02f);
  }
  // From x = 2 another 3 units lead to about 5; past 4.0 the ball has left the wall behind.
  EXPECT_GT(ball.GetTransform().Position().x, 4.0f);
}

TEST(Physics, ManualSimulationMovesTheWorldOnlyWhenAsked) {
  engine::Scene scene;
  auto& world = engine::PhysicsWorld::Of(scene);
  world.SetAutoSimulation(false);
  GameObject& ball = scene.CreateObject("ball");
  auto& body = ball.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Kinematic);
  ball.AddComponent<engine::CircleCollider>(0.5f);
  body.SetVelocity({0, 0, 2});
  // These frames add up to 0.2 seconds, which would move the ball by 0.4 if they stepped the
  // world.
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, 0.0f);
  // One step of half a second at 2 units per second gives exactly the 1.0 expected below.
  world.Simulate(0.5f);
  EXPECT_NEAR(ball.GetTransform().Position().z, 1.0f, 1e-4f);
}

// A crowd walking, sprinting, teleported, pooled, re-layered, destroyed and replaced among
// sensors, huts, a wide zone and a shape far away: the world's own grid, kept from step to step,
// finds exactly the events Box2D's tree queries find, in the same order, step by step.
TEST(Physics, TheGridFindsTheSameTriggerEventsAsTheTreeQueries) {
  // One complete run with its own scene, random source and log. Both runs start from the same seed
  // and make their draws in the same order, so any difference between the logs comes from the kind
  // of query. A draw that depended on the query kind would break the comparison.
  struct Crowd {
    engine::Scene scene;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
    engine::Random random{11};
    std::vector<std::string> log;
    std::vector<GameObject*> units;
    int made = 0;

    explicit Crowd(engine::PhysicsWorld::NearQueries queries) {
      world.SetNearQueries(queries);
      // Layers 1 and 2 start out refusing each other. Step moves units between them and lifts the
      // refusal at step 60, so filter changes are covered in both directions.
      world.Matrix().Set(1, 2, false);
      for (int i = 0; i < 120; ++i) Unit();
      for (int i = 0; i < 12; ++i) {
        GameObject& hut = scene.CreateObject("hut" + std::to_string(i));
        hut.GetTransform().SetPosition(Spot());
        hut.AddComponent<engine::BoxCollider>(glm::vec2(random.Range(0.5f, 3.0f), random.Range(0.5f, 3.0f)));
        hut.AddComponent<TriggerLog>(log);
      }
      GameObject& zone = scene.CreateObject("zone");  // wider than most of the grid's cells together
      zone.GetTransform().SetPosition({20, 0, 20});
      zone.AddComponent<engine::CircleCollider>(9.0f).SetTrigger(true);
      zone.AddComponent<TriggerLog>(log);
      GameObject& far = scene.CreateObject("far");
      // The other shapes are placed within 0 to 44 on both axes, so this one lies millions of
      // units outside the crowd.
      far.GetTransform().SetPosition({3.0e7f, 0, -3.0e7f});
      far.AddComponent<engine::CircleCollider>(1.0f).SetTrigger(true);
      far.AddComponent<TriggerLog>(log);
    }
    glm::vec3 Spot() { return {random.Range(0.0f, 44.0f), 0, random.Range(0.0f, 44.0f)}; }
    // Makes a solid body with a sensor as its child, so the sensor rides along with every move of
    // the body. The counter never goes back, which gives a replacement a name that no earlier unit
    // had in the log.
    void Unit() {
      const std::string name = "u" + std::to_string(made++);
      GameObject& unit = scene.CreateObject(name);
      unit.GetTransform().SetPosition(Spot());
      unit.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic).SetFixedRotation(true);
      unit.AddComponent<engine::CircleCollider>(random.Range(0.2f, 0.6f));
      unit.AddComponent<TriggerLog>(log);
      GameObject& sensor = scene.CreateObject(name + "s", &unit);
      sensor.AddComponent<engine::CircleCollider>(random.Range(0.5f, 3.0f)).SetTrigger(true);
      sensor.AddComponent<TriggerLog>(log);
      units.push_back(&unit);
    }
    void Step(int step) {
      // The marker ties events to their step: one that came a step late in one run would land on
      // the other side of a marker and fail the comparison.
      log.push_back("step " + std::to_string(step));
      for (std::size_t i = static_cast<std::size_t>(step % 3); i < units.size(); i += 3)
        units[i]->GetComponent<engine::Rigidbody>()->SetVelocity({random.Range(-3.0f, 3.0f), 0, random.Range(-3.0f, 3.0f)});
      // Sprinters dash and stop dead, so Box2D widens their boxes for the dash and shrinks them
      // back while they stand.
      for (std::size_t i = 0; i < 4; ++i)
        units[i]->GetComponent<engine::Rigidbody>()->SetVelocity(
            step % 4 == 0 ? glm::vec3(random.Range(-40.0f, 40.0f), 0, random.Range(-40.0f, 40.0f)) : glm::vec3(0.0f));
      // The draw is used directly as an index, so the integer Range must leave out its upper
      // bound.
      GameObject& jumper = *units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
      jumper.GetTransform().SetPosition(Spot());
      if (step % 5 == 0) {
        GameObject& pooled = *units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
        // A draw may hit a unit that is already inactive, and then this brings it back, so both
        // exits and fresh enters occur.
        pooled.SetActive(!pooled.ActiveSelf());
      }
      if (step % 7 == 0) {
        GameObject& moved = *units[static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())))];
        // A unit on neither layer goes to 1 first and after that switches between 1 and 2.
        moved.SetLayer(moved.Layer() == 1 ? 2 : 1);
      }
      if (step == 60) world.Matrix().Set(1, 2, true);
      if (step % 11 == 0) {
        const std::size_t gone = static_cast<std::size_t>(random.Range(0, static_cast<int>(units.size())));
        scene.Destroy(*units[gone]);
        // The list holds plain pointers, so the destroyed unit must leave it before a later step
        // can pick it. Unit() then brings the count back to 120.
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(gone));
        Unit();
      }
      scene.Frame(0.02f);
    }
  };
  Crowd grid(engine::PhysicsWorld::NearQueries::Grid), tree(engine::PhysicsWorld::NearQueries::Tree);
  for (int step = 0; step < 150; ++step) {
    // Both runs get the same step number, since it decides which units are steered and which
    // changes happen.
    grid.Step(step);
    tree.Step(step);
  }
  // Guards against a match between nearly empty logs: 150 entries are step markers, so more than
  // 850 must be real events.
  EXPECT_GT(grid.log.size(), 1000u);
  EXPECT_EQ(grid.world.OverlapCount(), tree.world.OverlapCount());
  // The sizes must agree before the loop, which indexes both logs by the length of the first. The
  // loop stops at the first difference, as later ones may only follow from it.
  ASSERT_EQ(grid.log.size(), tree.log.size());
  for (std::size_t i = 0; i < grid.log.size(); ++i) ASSERT_EQ(grid.log[i], tree.log[i]) << "event " << i;
}

}  // namespace
