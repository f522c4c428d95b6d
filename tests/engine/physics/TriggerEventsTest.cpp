#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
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
  explicit TriggerLog(std::vector<std::string>& log) : log_(log) {}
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

  GameObject& Sensor(const std::string& name, glm::vec3 at, float radius) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::CircleCollider>(radius).SetTrigger(true);
    o.AddComponent<TriggerLog>(log);
    return o;
  }
  GameObject& Body(const std::string& name, glm::vec3 at, engine::Rigidbody::Type type) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::Rigidbody>(type);
    o.AddComponent<engine::CircleCollider>(0.5f);
    o.AddComponent<TriggerLog>(log);
    return o;
  }
  void Step() { scene.Frame(0.02f); }
};

TEST_F(TriggerScene, TeleportIntoSensorEntersOnNextStepAndBothSidesHear) {
  Sensor("zone", {0, 0, 0}, 2.0f);
  GameObject& hero = Body("hero", {10, 0, 0}, engine::Rigidbody::Type::Kinematic);
  Step();
  EXPECT_TRUE(log.empty());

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
    scene.Destroy(other);
    if (other.Name() == "b") scene.Destroy(zone);
  };
  Step();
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
  unit.SetActive(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"zone+unit", "unit+zone"}));
}

TEST_F(TriggerScene, DisablingOnlyTheRigidbodyKeepsTheOverlap) {
  Sensor("zone", {0, 0, 0}, 2.0f);
  GameObject& unit = Body("unit", {0.5f, 0, 0}, engine::Rigidbody::Type::Dynamic);
  Step();
  log.clear();
  unit.GetComponent<engine::Rigidbody>()->SetEnabled(false);
  Step();
  EXPECT_TRUE(log.empty()) << "the shape stayed where it was, as a static one";
  EXPECT_EQ(engine::PhysicsWorld::Of(scene).OverlapCount(), 1u);
}

TEST_F(TriggerScene, LayersThatDoNotCollideNeitherTriggerNorBlock) {
  constexpr int kUnits = 3, kSensors = 8;
  engine::PhysicsWorld::Of(scene).Matrix().Set(kUnits, kSensors, false);
  GameObject& zone = Sensor("zone", {0, 0, 0}, 2.0f);
  zone.SetLayer(kSensors);
  GameObject& wall = scene.CreateObject("wall");
  wall.SetLayer(kSensors);
  wall.GetTransform().SetPosition({3, 0, 0});
  wall.AddComponent<engine::BoxCollider>(glm::vec2(1.0f, 10.0f));
  GameObject& unit = Body("unit", {1, 0, 0}, engine::Rigidbody::Type::Dynamic);
  unit.SetLayer(kUnits);
  unit.GetComponent<engine::Rigidbody>()->SetVelocity({10, 0, 0});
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
  hero.GetTransform().SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a-hero", "hero-a", "b+hero", "hero+b"}));
  log.clear();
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
  unit.GetTransform().SetPosition({0, 0, -5});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"range+crate", "crate+range"}));
  log.clear();
  unit.GetTransform().SetLocalEulerAngles({0, 90, 0});  // the range swings to (5, 0, -5)
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"range-crate", "crate-range"}));
}

TEST_F(TriggerScene, AStandingOverlapFollowsLayerAndMatrixChanges) {
  constexpr int kUnits = 3, kSensors = 8;
  GameObject& zone = Sensor("zone", {0, 0, 0}, 2.0f);
  zone.SetLayer(kSensors);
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
  for (int i = 0; i < 30; ++i) {
    body.SetVelocity({5, 0, 0});  // keeps pressing against the wall
    scene.Frame(0.02f);
  }
  EXPECT_NEAR(ball.GetTransform().Position().x, 2.0f, 0.05f);
  engine::PhysicsWorld::Of(scene).Matrix().Set(0, 2, false);
  for (int i = 0; i < 30; ++i) {
    body.SetVelocity({5, 0, 0});
    scene.Frame(0.02f);
  }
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
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  EXPECT_FLOAT_EQ(ball.GetTransform().Position().z, 0.0f);
  world.Simulate(0.5f);
  EXPECT_NEAR(ball.GetTransform().Position().z, 1.0f, 1e-4f);
}

}  // namespace
