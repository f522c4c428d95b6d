// Cost of characters moving among units: one physics step (bodies, trigger overlaps, sensor
// updates) and one whole frame (the hero's stick, movement, facing and ground projection of every
// character, tool motions, then the step), with the hero, 10 rival evolvers and 20 workers walking
// among 300 units.
//
// The hero is the game's own hero object. The rivals and the workers are plain evolvers carrying
// their tools and sensing what their kinds sense: the moving, sensing and turning load of the
// finished units, without their behaviour.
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
#include "game/units/Evolver.h"
#include "game/units/HeroObject.h"
#include "game/units/Player.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/World.h"

namespace {

constexpr float kStep = 0.02f;

struct Crowd {
  engine::ScopedLogCapture quiet;  // the bare scene has no pools: model spawns only log
  GameData data;
  engine::Scene scene{3};
  Player* hero = nullptr;
  std::vector<Evolver*> walkers;  // 10 rivals, then 20 workers
  int sensorReads = 0;

  Crowd() {
    data.unitRules.resize(EnumCount<UnitType>());
    data.toolDatabase.datas.resize(31);
    data.enemyDatabase.datas.resize(31);
    for (int t = 0; t < 31; ++t) {
      data.toolDatabase.datas[static_cast<std::size_t>(t)].toolType = static_cast<ToolType>(t);
      data.toolDatabase.datas[static_cast<std::size_t>(t)].baseCapacity = 10;
    }
    for (int i = 0; i < EnumCount<UnitType>(); ++i) {
      data.fightStartSyncSettings[static_cast<UnitType>(i)] = UnitBool::Dont;
      data.dispatchAnimationSettings[static_cast<UnitType>(i)] = InteractionType::Walk;
    }
    SSingleton<GameData>::THIS = &data;
    SSingleton<VisualData>::THIS = &data.gameVisualData;
    engine::PhysicsWorld::Of(scene).SetHeightField(std::make_shared<engine::FlatHeightField>(0.0f));
    World& world = scene.CreateObject("World").AddComponent<World>();
    World::THIS = &world;

    engine::Random& random = scene.GameplayRandom();
    for (int i = 0; i < 300; ++i) {
      engine::GameObject& object = scene.CreateObject("Unit");
      object.AddComponent<engine::CircleCollider>(0.4f);
      Fillable& unit = object.AddComponent<Fillable>();
      const glm::vec3 at(random.Range(-20.0f, 20.0f), 0.0f, random.Range(-20.0f, 20.0f));
      unit.SetData(std::make_shared<UnitData>(i % 3 == 0 ? UnitType::Room : UnitType::Resource, at, true));
    }

    AddHero(scene, scene.CreateObject("Units"), world);
    hero = dynamic_cast<Player*>(world.player.Get());
    hero->Owner().SetActive(true);
    hero->joystickEnabled = false;  // the benchmark moves the stick itself
    hero->unitSensor->onUnitSensorRead.Connect([this] { ++sensorReads; });
    auto record = std::make_shared<PlayerData>(ToolType::Tool1, 0, 0, glm::vec3(0.0f), true, 3.0f);
    record->savedMetaInventoryData.FinalBuffedValues.assign(SavedMetaInventoryData::kBuffTypeCount, 0.0f);
    hero->SetData(std::move(record));
    hero->StartRigidbody();
    hero->OnReceiveEvent_MotionEngagement();

    for (int i = 0; i < 30; ++i) {
      const bool rival = i < 10;
      Evolver& evolver = rival ? Make("Enemy", {UnitType::Player, UnitType::Minion})
                               : Make("Worker", {UnitType::Resource, UnitType::Room, UnitType::Enemy});
      const glm::vec3 at(random.Range(-15.0f, 15.0f), 0.0f, random.Range(-15.0f, 15.0f));
      evolver.SetData(std::make_shared<EvolverData>(ToolType::Tool2, 0, rival ? UnitType::Enemy : UnitType::Minion,
                                                    at, true, 10.0f));
      evolver.StartRigidbody();
      evolver.OnReceiveEvent_MotionEngagement();
      walkers.push_back(&evolver);
    }
    // The hero stands in the light, so the darkness never kills it during a run.
    for (int i = 0; i < 3; ++i) scene.Frame(kStep);
    hero->OnReceiveEvent_ZoneState(true);
  }
  ~Crowd() {
    World::THIS = nullptr;
    SSingleton<GameData>::THIS = nullptr;
    SSingleton<VisualData>::THIS = nullptr;
  }

  /// An evolver with a body, a tool that plays its motions and a trigger sensor.
  Evolver& Make(const char* name, std::vector<UnitType> senses) {
    engine::GameObject& object = scene.CreateObject(name);
    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
    body.SetFixedRotation(true);
    object.AddComponent<engine::CircleCollider>(0.3f);
    Evolver& evolver = object.AddComponent<Evolver>();
    evolver.rb = body;
    evolver.tool = Tool::AddTo(object);
    engine::GameObject& sensorObject = scene.CreateObject("Sensor", &object);
    sensorObject.AddComponent<engine::CircleCollider>(0.9f).SetTrigger(true);
    UnitSensor& sensor = sensorObject.AddComponent<UnitSensor>();
    sensor.unitTypes = std::move(senses);
    sensor.onUnitSensorRead.Connect([this] { ++sensorReads; });
    evolver.unitSensor = sensor;
    return evolver;
  }

  /// Everyone circles the centre, so they keep crossing units; the hero by its stick.
  void Steer(double time) {
    const float heroPhase = static_cast<float>(time * 0.7);
    hero->OnReceiveEvent_Direction(glm::vec2(std::cos(heroPhase), std::sin(heroPhase)));
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float phase = static_cast<float>(time * 0.5 + static_cast<double>(i));
      walkers[i]->Velocity = glm::vec2(std::cos(phase), std::sin(phase)) * 150.0f;  // 3 units/s at 0.02 s steps
    }
  }
};

void PhysicsStepWithHero10Rivals20WorkersAmong300Units(benchmark::State& state) {
  Crowd crowd;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(crowd.scene);
  for (int i = 0; i < 50; ++i) crowd.scene.Frame(kStep);
  physics.SetAutoSimulation(false);
  std::vector<Character*> moving(crowd.walkers.begin(), crowd.walkers.end());
  moving.push_back(crowd.hero);
  const int readsBefore = crowd.sensorReads;
  double time = 0.0;
  for (auto _ : state) {
    time += kStep;
    crowd.Steer(time);
    for (Character* c : moving)
      if (engine::Rigidbody* body = c->rb.Get()) body->SetVelocity(glm::vec3(c->Velocity.x, 0.0f, c->Velocity.y) * kStep);
    physics.Simulate(kStep);
  }
  state.counters["overlaps"] = static_cast<double>(physics.OverlapCount());
  state.counters["sensorReads"] =
      benchmark::Counter(crowd.sensorReads - readsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PhysicsStepWithHero10Rivals20WorkersAmong300Units)->Unit(benchmark::kMicrosecond);

void FrameWithHero10Rivals20WorkersAmong300Units(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 50; ++i) crowd.scene.Frame(kStep);
  const int readsBefore = crowd.sensorReads;
  double time = 0.0;
  for (auto _ : state) {
    time += kStep;
    crowd.Steer(time);
    crowd.scene.Frame(kStep);  // one fixed step: movement, facing, projection, motions, then physics
  }
  state.counters["overlaps"] = static_cast<double>(engine::PhysicsWorld::Of(crowd.scene).OverlapCount());
  state.counters["sensorReads"] =
      benchmark::Counter(crowd.sensorReads - readsBefore, benchmark::Counter::kAvgIterations);
  state.counters["heroAlive"] = crowd.hero->IsAlive ? 1.0 : 0.0;
}
BENCHMARK(FrameWithHero10Rivals20WorkersAmong300Units)->Unit(benchmark::kMicrosecond);

}  // namespace
