// CPU time of one frame of a busy scene: 500 models (with blob shadows) and 200 UI elements,
// with the null backend, and with the OpenGL backend when a display is available (Xvfb works:
// `xvfb-run -a ./bench_render`). Reported, not asserted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#if AGEFORGE_BENCH_GL
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/TtfGlyphRasterizer.h"
#include "engine/input/InputSystem.h"
#endif

namespace {

// The function-local static loads the model folder on the first call and is reused by later
// scenes. That call comes from BuildBusyScene, ahead of the timed loops, so file reading never
// counts as frame time.
engine::ModelLibrary& Models() {
  static engine::ModelLibrary library = [] {
    engine::ModelLibrary l;
    l.LoadDirectory(std::string(AGEFORGE_CONTENT_DIR) + "/models");
    return l;
  }();
  return library;
}

// 500 models on a 25 × 20 grid seen from the game's camera height, and a HUD of 100 panels with a
// label each (200 UI elements, half of them text).
void BuildBusyScene(engine::Scene& scene) {
  using namespace engine;
  GameObject& cam = scene.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 22, -26});
  cam.GetTransform().SetEulerAngles({40, 0, 0});
  cam.AddComponent<Camera>().SetFieldOfView(55);
  scene.CreateObject("Sun").AddComponent<DirectionalLight>();
  // At least one model must have loaded, because the loop below picks a mesh by taking the index
  // modulo the number of keys.
  const std::vector<std::string> keys = Models().Keys();
  for (int i = 0; i < 500; ++i) {
    GameObject& o = scene.CreateObject("Model");
    // Columns run from x -24 to 24 and rows from z -10 to 37.5. Model 499, for example, is column
    // 24 of row 19, at (24, 0, 37.5).
    o.GetTransform().SetPosition({static_cast<float>(i % 25) * 2.0f - 24.0f, 0, static_cast<float>(i / 25) * 2.5f - 10.0f});
    // Meshes repeat once the keys run out, but every model gets its own material, so no two share
    // one.
    auto& r = o.AddComponent<MeshRenderer>(Models().GetMesh(keys[static_cast<std::size_t>(i) % keys.size()]), std::make_shared<Material>());
    r.SetCastsShadow(true);
  }
  GameObject& root = scene.CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    GameObject& panel = scene.CreateObject("Panel", &root);
    // Five columns by twenty rows with a gap of 10 between panels. Panel 7 is column 2 of row 1,
    // placed at (435, 105).
    panel.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i % 5) * 210.0f + 15.0f, static_cast<float>(i / 5) * 95.0f + 10.0f},
                                             {200, 85});
    auto& image = panel.AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal);
    // The fill runs from 0.3 to 0.993, so no panel is empty or completely full and each one needs
    // a partial shape.
    image.SetFillAmount(0.3f + 0.007f * static_cast<float>(i));
    image.SetColor({0.2f, 0.3f, 0.5f, 0.8f});
    GameObject& label = scene.CreateObject("Label", &panel);
    label.AddComponent<RectTransform>().Stretch(4);
    auto& text = label.AddComponent<Text>();
    // Odd panels get Chinese text and even ones Latin, so both scripts reach the glyph atlas;
    // panel 1 reads 37 and panel 2 reads 82.
    text.SetText(i % 2 ? "木材 " + std::to_string(i * 37) : "Stone " + std::to_string(i * 41));
    text.SetFontSize(34);
  }
}

void BM_FrameNullBackend(benchmark::State& state) {
  engine::Scene scene;
  engine::NullRenderBackend backend;
  scene.AddSystem<engine::UiSystem>();
  auto& render = scene.AddSystem<engine::RenderSystem>(backend);
  BuildBusyScene(scene);
  scene.Frame(1.0f / 60.0f);  // first frame builds meshes and the glyph atlas
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  // Both counters are read after the loop, so they describe the last frame and cost no measured
  // time.
  state.counters["drawn"] = static_cast<double>(render.LastStats().drawn);
  state.counters["ui_vertices"] = static_cast<double>(backend.LastUi().vertices.size());
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMillisecond);

#if AGEFORGE_BENCH_GL
void BM_FrameOpenGl(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  std::string error;
  // An unset or empty DISPLAY gives a null window without an attempt to open one; error then stays
  // empty and the skip message ends after its fixed text.
  auto window = display && *display ? engine::DesktopWindow::Open("bench", 540, 960, error) : nullptr;
  if (!window) {
    state.SkipWithError(("no window (run under xvfb-run -a): " + error).c_str());
    // SkipWithError only marks the run as skipped, so the function has to return by itself before
    // it uses the null window.
    return;
  }
  engine::Scene scene;
  auto& input = scene.AddSystem<engine::InputSystem>();
  auto& ui = scene.AddSystem<engine::UiSystem>();
  // A font that fails to load does not end the run; the UI system simply keeps the default it
  // already has.
  if (auto font = engine::LoadCjkFont(error)) ui.SetDefaultFont(font);
  auto& render = scene.AddSystem<engine::RenderSystem>(window->Backend());
  render.SetViewportSize(window->Width(), window->Height());
  BuildBusyScene(scene);
  // The first frame runs outside the loop here too, so one-time setup is left out of the timing.
  scene.Frame(1.0f / 60.0f);
  for (auto _ : state) {
    // Event pumping and presenting are part of the measured frame, along with the scene's own
    // work.
    window->Pump(scene, input);
    scene.Frame(1.0f / 60.0f);
    window->Present();
  }
  state.counters["drawn"] = static_cast<double>(render.LastStats().drawn);
}
// Counts the CPU time of the whole process, so work done on other threads, such as a driver's, is
// included.
BENCHMARK(BM_FrameOpenGl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

}  // namespace
