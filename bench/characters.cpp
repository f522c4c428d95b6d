// Cost of characters moving among units: one physics step (bodies, trigger overlaps, sensor
// updates) and one whole frame (movement, facing and ground projection of every character, then
// the step), with 10 rival evolvers and 20 workers walking among 300 units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SSingleton.h"
#include "game/units/Character.h"
#include "game/units/UnitSensor.h"

namespace {

struct Crowd {
  engine::ScopedLogCapture quiet;  // the bare scene has no pools: model spawns only log
  GameData data;
  engine::Scene scene{3};
  std::vector<Character*> walkers;
  int sensorReads = 0;

  Crowd() {
    data.unitRules.resize(EnumCount<UnitType>());
    SSingleton<GameData>::THIS = &data;
    engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<engine::FlatHeightField>(0.0f));
    engine::Random& random = scene.GameplayRandom();
    for (int i = 0; i < 300; ++i) {
      engine::GameObject& object = scene.CreateObject("Unit");
      object.AddComponent<engine::CircleCollider>(0.4f);
      Fillable& unit = object.AddComponent<Fillable>();
      const glm::vec3 at(random.Range(-20.0f, 20.0f), 0.0f, random.Range(-20.0f, 20.0f));
      unit.SetData(std::make_shared<UnitData>(i % 3 == 0 ? UnitType::Room : UnitType::Resource, at, true));
    }
    for (int i = 0; i < 30; ++i) {
      const UnitType type = i < 10 ? UnitType::Enemy : UnitType::Minion;
      engine::GameObject& object = scene.CreateObject(i < 10 ? "Enemy" : "Worker");
      engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
      body.SetFixedRotation(true);
      object.AddComponent<engine::CircleCollider>(0.3f);
      Character& character = object.AddComponent<Character>();
      engine::GameObject& sensorObject = scene.CreateObject("Sensor", &object);
      sensorObject.AddComponent<engine::CircleCollider>(1.5f).SetTrigger(true);
      UnitSensor& sensor = sensorObject.AddComponent<UnitSensor>();
      sensor.unitTypes = {UnitType::Resource, UnitType::Room, UnitType::Minion};
      sensor.onUnitSensorRead.Connect([this] { ++sensorReads; });
      character.rb = body;
      character.unitSensor = sensor;
      const glm::vec3 at(random.Range(-15.0f, 15.0f), 0.0f, random.Range(-15.0f, 15.0f));
      character.SetData(std::make_shared<CharacterData>(type, at, true, 0, 10.0f));
      character.StartRigidbody();
      walkers.push_back(&character);
    }
  }
  ~Crowd() { SSingleton<GameData>::THIS = nullptr; }

  /// Each walker circles the centre, so they keep crossing units.
  void Steer(double time) {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float phase = static_cast<float>(time * 0.5 + static_cast<double>(i));
      walkers[i]->Velocity = glm::vec2(std::cos(phase), std::sin(phase)) * 150.0f;  // 3 units/s at 0.02 s steps
    }
  }
};

void PhysicsStepWith30WalkersAmong300Units(benchmark::State& state) {
  Crowd crowd;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(crowd.scene);
  physics.SetAutoSimulation(false);
  for (int i = 0; i < 50; ++i) crowd.scene.Frame(0.02f);
  double time = 0.0;
  for (auto _ : state) {
    time += 0.02;
    crowd.Steer(time);
    for (Character* walker : crowd.walkers)
      if (engine::Rigidbody* body = walker->rb.Get())
        body->SetVelocity(glm::vec3(walker->Velocity.x, 0.0f, walker->Velocity.y) * 0.02f);
    physics.Simulate(0.02f);
  }
  state.counters["overlaps"] = static_cast<double>(physics.OverlapCount());
  state.counters["sensorReads"] = benchmark::Counter(crowd.sensorReads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PhysicsStepWith30WalkersAmong300Units)->Unit(benchmark::kMicrosecond);

void FrameWith30WalkersAmong300Units(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 50; ++i) crowd.scene.Frame(0.02f);
  double time = 0.0;
  for (auto _ : state) {
    time += 0.02;
    crowd.Steer(time);
    crowd.scene.Frame(0.02f);  // one fixed step: movement, facing, projection, then physics
  }
  state.counters["overlaps"] = static_cast<double>(engine::PhysicsWorld::Of(crowd.scene).OverlapCount());
  state.counters["sensorReads"] = benchmark::Counter(crowd.sensorReads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FrameWith30WalkersAmong300Units)->Unit(benchmark::kMicrosecond);

}  // namespace
