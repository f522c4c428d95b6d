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

}  // namespace
