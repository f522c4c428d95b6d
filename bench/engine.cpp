// Frame costs of the engine core: tweens, routines and component updates, each advanced one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Scene.h"
#include "engine/TweenManager.h"

namespace {

// 10 000 live tweens advanced by one frame. Half are transform moves (which resolve their
// object's handle each step), half plain values; all loop forever so that none finishes.
void TweensAdvancedOneFrame(benchmark::State& state) {
  engine::Scene scene;
  auto& tweens = scene.Tweens();
  std::vector<engine::GameObject*> objects;
  std::vector<float> values(5000, 0.0f);
  for (int i = 0; i < 5000; ++i) {
    engine::GameObject& o = scene.CreateObject("tweened");
    tweens.Move(o.GetTransform(), {static_cast<float>(i), 1.0f, 0.0f}, 2.0f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
    float* v = &values[static_cast<std::size_t>(i)];
    tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.5f).SetLoops(-1, engine::LoopType::Restart);
  }
  for (auto _ : state) {
    tweens.Update(engine::UpdateLoop::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = static_cast<double>(tweens.Count());
}
BENCHMARK(TweensAdvancedOneFrame)->Unit(benchmark::kMicrosecond);

engine::Routine Ticker(int& counter) {
  for (;;) {
    ++counter;
    co_await engine::NextFrame{};
  }
}

class RoutineOwner : public engine::Component {};

// 1 000 routines, each resumed once per frame.
void RoutinesResumedOneFrame(benchmark::State& state) {
  engine::Scene scene;
  RoutineOwner& owner = scene.CreateObject("owner").AddComponent<RoutineOwner>();
  int counter = 0;
  for (int i = 0; i < 1000; ++i) owner.StartRoutine(Ticker(counter));
  // Resumed through the scene's frame, the only place routines advance; the frame around them
  // has one component and costs little next to them.
  for (auto _ : state) {
    scene.Frame(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
  }
  state.counters["routines"] = static_cast<double>(scene.Routines().Count());
}
BENCHMARK(RoutinesResumedOneFrame)->Unit(benchmark::kMicrosecond);

class Spinner : public engine::Component {
 protected:
  void Update() override {
    auto& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, GetTime().DeltaTime(), 0.0f));
  }
};

// 5 000 objects with one component each, one whole scene frame (update, fixed steps, late update).
void ComponentsUpdatedOneFrame(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < 5000; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
  scene.Frame(1.0f / 60.0f);  // runs every Start first
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(ComponentsUpdatedOneFrame)->Unit(benchmark::kMicrosecond);

// A component with no per-frame hook (a record's marker, a bar's anchor, a pooled unit's parts).
class Idle : public engine::Component {};

// 500 spinners among 10 000 objects that have nothing to do each frame: half of them active (idle
// parts of the world), half inactive (waiting in their pools).
void IdleAndPooledObjectsOneFrame(benchmark::State& state) {
  engine::Scene scene;
  for (int i = 0; i < 500; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
  for (int i = 0; i < 10000; ++i) {
    engine::GameObject& o = scene.CreateObject(i % 2 ? "pooled" : "idle");
    o.AddComponent<Idle>();
    o.AddComponent<Spinner>().SetEnabled(i % 4 == 0);
    if (i % 2) o.SetActive(false);
  }
  scene.Frame(1.0f / 60.0f);
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(IdleAndPooledObjectsOneFrame)->Unit(benchmark::kMicrosecond);

// 1 000 units, each a root with a model three levels deep (body, head, hat); every frame each
// root moves and the world position and rotation of every hat are read (what bars, labels,
// culling and the physics push do).
void WorldPosesReadOneFrame(benchmark::State& state) {
  engine::Scene scene;
  engine::GameObject& units = scene.CreateObject("Units");
  units.GetTransform().SetPosition({5.0f, 0.0f, -3.0f});
  std::vector<engine::Transform*> roots, hats;
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject& unit = scene.CreateObject("unit", &units);
    unit.GetTransform().SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
    engine::GameObject& body = scene.CreateObject("body", &unit);
    body.GetTransform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    engine::GameObject& head = scene.CreateObject("head", &body);
    head.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    engine::GameObject& hat = scene.CreateObject("hat", &head);
    hat.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    roots.push_back(&unit.GetTransform());
    hats.push_back(&hat.GetTransform());
  }
  for (auto _ : state) {
    for (engine::Transform* root : roots) root->SetLocalPosition(root->LocalPosition() + glm::vec3(0.0f, 0.0f, 0.01f));
    glm::vec3 sum(0.0f);
    for (int reads = 0; reads < 4; ++reads)
      for (engine::Transform* hat : hats) sum += hat->Position() + hat->Rotation() * glm::vec3(0, 0, 1);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["reads"] = 8000;
}
BENCHMARK(WorldPosesReadOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
