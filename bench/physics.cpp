// Cost of one fixed step of the ground-plane physics: a world of moving units with footprints and
// sensor ranges, among static buildings, with the trigger overlaps measured and dispatched.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// `units` moving units with footprints and sensor ranges, and a tenth as many static huts, spread
// at an even density whatever the count.
struct PhysicsBench {
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
  engine::Random random{7};
  std::vector<engine::Rigidbody*> bodies;

  explicit PhysicsBench(int units) {
    world.SetAutoSimulation(false);
    const float side = std::sqrt(static_cast<float>(units)) * 4.0f;
    for (int i = 0; i < units; ++i) {
      engine::GameObject& unit = scene.CreateObject("unit");
      unit.GetTransform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
      auto& body = unit.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
      body.SetFixedRotation(true);
      unit.AddComponent<engine::CircleCollider>(0.4f);
      engine::GameObject& sensor = scene.CreateObject("sensor", &unit);
      sensor.AddComponent<engine::CircleCollider>(2.0f).SetTrigger(true);
      bodies.push_back(&body);
    }
    for (int i = 0; i < units / 10; ++i) {
      engine::GameObject& hut = scene.CreateObject("hut");
      hut.GetTransform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
      hut.AddComponent<engine::BoxCollider>(glm::vec2(2.0f, 2.0f));
    }
  }
};

// Every unit walks somewhere new each step.
void BM_PhysicsStep(benchmark::State& state) {
  PhysicsBench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (auto* body : bench.bodies)
      body->SetVelocity({bench.random.Range(-2.0f, 2.0f), 0, bench.random.Range(-2.0f, 2.0f)});
    bench.world.Simulate(0.02f);
    benchmark::DoNotOptimize(bench.world.OverlapCount());
  }
  state.counters["overlaps"] = static_cast<double>(bench.world.OverlapCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A world at rest but for one unit in ten (workers at their posts, nodes, huts): what a step
// costs when most of the world does not move. As a walking unit of the game does, every unit sets
// its velocity each step, the resting ones to zero, so one pushed by a walker does not drift away.
void BM_PhysicsStepTenthMoving(benchmark::State& state) {
  PhysicsBench bench(static_cast<int>(state.range(0)));
  for (auto* body : bench.bodies) body->SetVelocity({0, 0, 0});
  for (int i = 0; i < 100; ++i) bench.world.Simulate(0.02f);  // the crowd settles and its bodies sleep
  for (auto _ : state) {
    for (std::size_t i = 0; i < bench.bodies.size(); ++i)
      bench.bodies[i]->SetVelocity(i % 10 == 0 ? glm::vec3(bench.random.Range(-2.0f, 2.0f), 0, bench.random.Range(-2.0f, 2.0f))
                                               : glm::vec3(0.0f));
    bench.world.Simulate(0.02f);
    benchmark::DoNotOptimize(bench.world.OverlapCount());
  }
  state.counters["overlaps"] = static_cast<double>(bench.world.OverlapCount());
}
BENCHMARK(BM_PhysicsStepTenthMoving)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
