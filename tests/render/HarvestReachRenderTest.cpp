// The hero's harvest reach in the window: standing at a node, the ring around the node it swings
// at is drawn on the ground; standing where nothing is in reach, none is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "game/foundation/GameHost.h"
#include "game/units/HarvestReach.h"
#include "game/units/Player.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/DesktopShot.h"
#include "support/TestHost.h"

namespace {

namespace fs = std::filesystem;

// The ring's gold, and nothing else on the island: strong red, middling green, little blue.
bool Gold(const glm::u8vec4& c) { return c.r > 220 && c.g > 165 && c.g < 220 && c.b < 90; }

// Gold pixels within `radius` pixels of `centre` (screen coordinates, y down).
int GoldAround(const engine::Bitmap& image, glm::vec2 centre, float radius) {
  int count = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (glm::length(glm::vec2(x, y) - centre) <= radius && Gold(image.At(x, y))) ++count;
  return count;
}

// Where the desktop program's last frame shows `world` (y down), from the same game played here.
glm::vec2 ScreenOf(GameHost& host, const glm::vec3& world, int height) {
  const engine::Camera* camera = host.MainCamera().GetComponent<engine::Camera>();
  const glm::vec3 p = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
  return {p.x, static_cast<float>(height - 1) - p.y};
}

// The first age played from `dataDir` for `frames` frames, as the desktop program plays them; a
// save in `dataDir` says where the hero stands.
std::unique_ptr<GameHost> Boot(const fs::path& dataDir, int frames = 30) {
  GameHost::Options options = FreshHostOptions(dataDir);
  options.level = 1;
  std::vector<std::string> errors;
  auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  std::unique_ptr<GameHost> host = GameHost::Create(options, engine::Services::Null(), clock, errors);
  if (!host) {
    ADD_FAILURE() << (errors.empty() ? "the host did not boot" : errors.front());
    return nullptr;
  }
  for (int i = 0; i < frames; ++i) {
    clock->Advance(engine::HeadlessRunner::kDefaultFrameTime);
    host->GetScene().Frame(engine::HeadlessRunner::kDefaultFrameTime);
  }
  return host;
}

TEST(HarvestReachRender, TheNodeTheHeroSwingsAtIsRingedOnTheGround) {
  const fs::path dir = FreshShotFolder("reach");
  const std::string program = AGEFORGE_BINARY_DIR "/app/desktop/ageforge";

  // A first run writes the first age's save: the hero beside the base, nothing in reach.
  const std::string prepare = "'" + program + "' --headless --level 1 --frames 30 --data-dir '" +
                              (dir / "data").string() + "' >'" + (dir / "prepare.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(prepare.c_str()), 0) << "see " << (dir / "prepare.txt").string();
  engine::Bitmap idle;
  std::string error;
  ASSERT_TRUE(ShootDesktop(dir, "--frames 150", idle, error)) << error;
  fs::rename(dir / "shot.png", dir / "idle.png");

  // The node beside the base, and a spot at its foot on the base's side.
  glm::vec3 nodeAt(0.0f);
  glm::vec3 spot(0.0f);
  {
    std::unique_ptr<GameHost> probe = Boot(dir / "probe");
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(World::THIS, nullptr);
    ASSERT_FALSE(World::THIS->rooms.empty());
    const glm::vec3 base = World::THIS->rooms.front()->Position();
    const Unit* node = nullptr;
    for (const Unit* unit : World::THIS->resources)
      if (!node || glm::length(unit->Position() - base) < glm::length(node->Position() - base)) node = unit;
    ASSERT_NE(node, nullptr);
    nodeAt = node->Position();
    spot = nodeAt + glm::normalize(glm::vec3(base.x - nodeAt.x, 0.0f, base.z - nodeAt.z)) * 1.1f;
  }

  // Saved as standing there, the hero starts the next run at that node.
  const fs::path saveFile = dir / "data" / "Save" / "Player.json";
  nlohmann::json save;
  {
    std::ifstream in(saveFile);
    ASSERT_TRUE(in) << saveFile.string();
    in >> save;
  }
  bool moved = false;
  for (auto& record : save["$refs"])
    if (record.value("$type", "") == "Player.PlayerData") {
      record["position"] = {{"x", spot.x}, {"y", 0.0f}, {"z", spot.z}};
      moved = true;
    }
  ASSERT_TRUE(moved) << "the save holds the hero's record";
  std::ofstream(saveFile) << save.dump();
  engine::Bitmap harvesting;
  ASSERT_TRUE(ShootDesktop(dir, "--frames 150", harvesting, error)) << error;

  // The same save and frames played here say where the node is on screen.
  fs::copy(dir / "data", dir / "mirror", fs::copy_options::recursive);
  std::unique_ptr<GameHost> mirror = Boot(dir / "mirror", 150);
  ASSERT_NE(mirror, nullptr);
  Player* hero = dynamic_cast<Player*>(World::THIS->player.Get());
  ASSERT_NE(hero, nullptr);
  const HarvestReach* reach = hero->Owner().GetComponentInChildren<HarvestReach>();
  ASSERT_NE(reach, nullptr);
  ASSERT_NE(reach->Marked(), nullptr) << "the hero swings at the node";
  EXPECT_LT(glm::length(reach->Marked()->Position() - nodeAt), 0.01f);
  const glm::vec2 nodeOnScreen = ScreenOf(*mirror, nodeAt, harvesting.Height());
  const float ringPixels = 60.0f;

  const int ringed = GoldAround(harvesting, nodeOnScreen, ringPixels);
  const int bare = GoldAround(idle, nodeOnScreen, ringPixels);
  EXPECT_GE(ringed, 300) << ringed << " gold pixels: the ring around the node at " << nodeOnScreen.x << ", " << nodeOnScreen.y
                         << " is hardly drawn; see " << (dir / "shot.png").string();
  EXPECT_LT(bare, 50) << bare << " gold pixels around the node while nothing is harvested; see " << (dir / "idle.png").string();
}

}  // namespace
