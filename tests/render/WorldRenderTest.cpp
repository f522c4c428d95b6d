#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "game/foundation/GameHost.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "game/ui/RadialMaskManager.h"
#include "game/world/LevelManager.h"
#include "game/world/World.h"
#include "support/DesktopShot.h"

namespace {

namespace fs = std::filesystem;

struct WorldCase {
  const char* name;
  std::optional<int> level;
  int frames;
};

std::ostream& operator<<(std::ostream& out, const WorldCase& c) { return out << c.name; }

// A lit circle on the ground (x, z, radius), as the ground shader got it.
struct Circle {
  glm::vec2 centre;
  float radius;
};

std::vector<Circle> LitCircles() {
  std::vector<Circle> circles;
  for (int i = 0; i < RadialMaskManager::MaskCount; ++i) {
    const glm::vec4& p = RadialMaskManager::ShaderDataPositionArray[static_cast<std::size_t>(i)];
    const float r = RadialMaskManager::ShaderDataRadiusArray[static_cast<std::size_t>(i)];
    if (r > 0.5f && p.y < RadialMaskManager::kEmptyHeight * 0.5f) circles.push_back({{p.x, p.z}, r});
  }
  return circles;
}

float Luminance(const engine::Bitmap& image, int x, int y) {
  const auto c = image.At(x, y);
  return 0.3f * static_cast<float>(c.r) + 0.59f * static_cast<float>(c.g) + 0.11f * static_cast<float>(c.b);
}

float Median(std::vector<float> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

class WorldRender : public ::testing::TestWithParam<WorldCase> {};

// Each world in the window: the ground is dark outside the lit zones and lit inside them. The
// same game, run in the test with the same frames, says where the camera looks and where the
// zones lie; the pixels come from the desktop program's screenshot.
TEST_P(WorldRender, TheLitZoneIsBrighterThanTheDarkGroundAroundIt) {
  const WorldCase& world = GetParam();
  const fs::path dir = FreshShotFolder(fs::path("world") / world.name);
  std::string arguments = "--frames " + std::to_string(world.frames);
  if (world.level) arguments += " --level " + std::to_string(*world.level);
  engine::Bitmap image;
  std::string error;
  ASSERT_TRUE(ShootDesktop(dir, arguments, image, error)) << error;
  const fs::path shot = dir / "shot.png";

  GameHost::Options options;
  options.dataDir = dir / "mirror";
  options.level = world.level;
  options.memoryPreferences = true;
  std::vector<std::string> errors;
  auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  auto host = GameHost::Create(options, engine::Services::Null(), clock, errors);
  ASSERT_NE(host, nullptr) << (errors.empty() ? "" : errors.front());
  // Played with the program's fixed frames: loads complete at the same frames as there.
  engine::HeadlessRunner runner(host->GetScene(), clock);
  runner.Run(static_cast<std::uint64_t>(world.frames));
  ASSERT_TRUE(World::THIS && World::THIS->player && !World::THIS->rooms.empty()) << "the world was never built";
  const engine::Camera* camera = host->MainCamera().GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const std::vector<Circle> circles = LitCircles();
  ASSERT_FALSE(circles.empty()) << "nothing is lit";
  const float island = EnvironmentCustomizer::Radius() - 4.0f;
  const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(host->GetScene());

  // Ground under a grid of pixels: well inside a lit circle, or well outside every one of them.
  std::vector<float> lit;
  std::vector<float> dark;
  for (int y = 4; y < image.Height(); y += 12)
    for (int x = 4; x < image.Width(); x += 12) {
      const engine::Ray ray = camera->ScreenPointToRay({static_cast<float>(x), static_cast<float>(image.Height() - 1 - y)});
      const std::optional<glm::vec3> ground = physics.ProjectRay(ray);
      if (!ground) continue;
      const glm::vec2 p(ground->x, ground->z);
      float nearest = 1e9f;
      for (const Circle& c : circles) nearest = std::min(nearest, glm::length(p - c.centre) - c.radius);
      if (nearest < -1.5f) lit.push_back(Luminance(image, x, y));
      else if (nearest > 2.5f && glm::length(p) < island) dark.push_back(Luminance(image, x, y));
    }
  ASSERT_GE(lit.size(), 40u) << "the lit zone is hardly on screen; see " << shot.string();
  EXPECT_GT(Median(lit), 100.0f) << "the lit ground is dim; see " << shot.string();
  // A world always shows the dark ground beyond its first zone.
  ASSERT_GE(dark.size(), 40u) << "no dark ground is on screen; see " << shot.string();
  EXPECT_GT(Median(lit), Median(dark) * 1.4f) << "lit " << Median(lit) << ", dark " << Median(dark) << "; see "
                                              << shot.string();
}

// Levels load in a frame. A later age is entered through its portal: the shot is taken once the
// arrival has shown the exit and handed the camera back to the hero. (A first launch opens on
// the opening scene, lit all over, which KidnapSceneRender draws.)
INSTANTIATE_TEST_SUITE_P(Worlds, WorldRender,
                         ::testing::Values(WorldCase{"Level1", 1, 120}, WorldCase{"Level2", 2, 420},
                                           WorldCase{"Level3", 3, 420}, WorldCase{"Level4", 4, 420},
                                           WorldCase{"Level5", 5, 420}),
                         [](const ::testing::TestParamInfo<WorldCase>& info) { return std::string(info.param.name); });

}  // namespace
