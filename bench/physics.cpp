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

// The world is built once before the loop, so creating objects and colliders is not timed. What is
// timed is the velocity draw, the step and reading the overlap count.
void BM_PhysicsStep(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  engine::Scene scene;
  auto& world = engine::PhysicsWorld::Of(scene);
  world.SetAutoSimulation(false);
  engine::Random random(7);
  // The ground's area grows with the unit count, 16 square units each, so density stays the same
  // and the two sizes compare fairly: 300 units give a side of about 69, 3000 about 219.
  const float side = std::sqrt(static_cast<float>(units)) * 4.0f;
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < units; ++i) {
    engine::GameObject& unit = scene.CreateObject("unit");
    unit.GetTransform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
    auto& body = unit.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
    body.SetFixedRotation(true);
    unit.AddComponent<engine::CircleCollider>(0.4f);
    // The trigger sits on a child of the unit, with five times the radius of its footprint.
    engine::GameObject& sensor = scene.CreateObject("sensor", &unit);
    sensor.AddComponent<engine::CircleCollider>(2.0f).SetTrigger(true);
    bodies.push_back(&body);
  }
  for (int i = 0; i < units / 10; ++i) {
    engine::GameObject& hut = scene.CreateObject("hut");
    hut.GetTransform().SetPosition({random.Range(0.0f, side), 0, random.Range(0.0f, side)});
    hut.AddComponent<engine::BoxCollider>(glm::vec2(2.0f, 2.0f));
  }
  for (auto _ : state) {
    // New velocities each pass keep the overlaps changing; one step moves a unit at most 0.04
    // along each axis.
    for (auto* body : bodies) body->SetVelocity({random.Range(-2.0f, 2.0f), 0, random.Range(-2.0f, 2.0f)});
    world.Simulate(0.02f);
    benchmark::DoNotOptimize(world.OverlapCount());
  }
  state.counters["overlaps"] = static_cast<double>(world.OverlapCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
