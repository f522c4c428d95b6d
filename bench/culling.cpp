// One culling check (what the camera rig runs every physics step) over 300 and 3 000 units spread
// over an island, seen by the game camera from its follow offset; most stand outside the view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "game/foundation/CullManager.h"

namespace {

class BenchCullable : public ICullable {
 public:
  explicit BenchCullable(const glm::vec3& at) : at_(at) {}
  bool SkipCulling() const override { return false; }
  glm::vec3 GetPosition() const override { return at_; }
  float CullOffset() const override { return 0.1f; }
  bool IsVisibleByCullSystem() const override { return visible_; }
  void OnVisibilityChanged(bool visible) override { visible_ = visible; }

 private:
  glm::vec3 at_;
  bool visible_ = false;
};

void BM_CullCheck(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  engine::Scene scene;
  engine::GameObject& rig = scene.CreateObject("CameraRig");
  rig.GetTransform().SetPosition({0.0f, 18.0f, -14.0f});
  engine::GameObject& lens = scene.CreateObject("GameCamera", &rig);
  lens.GetTransform().SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
  auto& camera = lens.AddComponent<engine::Camera>();
  camera.SetFieldOfView(30.0f);
  auto& cull = scene.CreateObject("CullManager").AddComponent<CullManager>();
  cull.cullCamera = &camera;
  cull.offsetPercent = {0.05f, 0.05f, 0.05f, 0.05f};
  std::vector<BenchCullable> cullables;
  cullables.reserve(static_cast<std::size_t>(units));
  for (int i = 0; i < units; ++i) {
    const float r = 40.0f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(units));
    const float angle = static_cast<float>(i) * 2.3999632f;
    cullables.emplace_back(glm::vec3(r * std::cos(angle), 0.0f, r * std::sin(angle)));
  }
  cull.Cullables = [&](const std::function<void(ICullable&)>& visit) {
    for (auto& c : cullables) visit(c);
  };
  int step = 0;
  for (auto _ : state) {
    // The rig sways as it follows the hero, so visibility keeps changing at the edges.
    const float sway = 4.0f * std::sin(static_cast<float>(step++) * 0.01f);
    rig.GetTransform().SetPosition({sway, 18.0f, -14.0f});
    cull.Check();
  }
  int visible = 0;
  for (const auto& c : cullables) visible += c.IsVisibleByCullSystem() ? 1 : 0;
  state.counters["visible"] = visible;
}
BENCHMARK(BM_CullCheck)->ArgName("units")->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
