// What a new player sees in the first age, played headless on the shipped content through the
// hero's stick: the values behind the picture (glints, camera, bars, colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/foundation/GameHost.h"
#include "game/guidance/Onboarding.h"
#include "game/guidance/OnboardingManager.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/LevelVisualData.h"
#include "game/units/Player.h"
#include "game/world/LevelManager.h"
#include "game/world/EmissionAnimator.h"
#include "game/world/World.h"
#include "game/ui/ProgressBar.h"
#include "game/units/Resource.h"
#include "game/units/ResourceData.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/world/Zoner.h"
#include "support/HeroHost.h"

namespace {

class FirstLook : public ::testing::Test {
 protected:
  static constexpr float kFrame = HeroHost::kFrame;

  engine::ScopedLogCapture logs;
  HeroHost game;
  std::unique_ptr<GameHost>& host = game.host;
  Player* hero = nullptr;
  ScriptedStick* stick = nullptr;

  void SetUp() override {
    GameHost::Options options = game.Options();
    options.level = 1;
    std::string error;
    ASSERT_TRUE(game.BootIntoWorld(options, error)) << error << "\n" << logs.Text();
    ASSERT_TRUE(game.FramesUntil(10.0f, [] { return World::THIS && !World::THIS->rooms.empty(); }));
    hero = HeroHost::Hero();
    game.TakeStick();
    stick = game.stick;
    Frames(0.5f);
  }

  void Frames(float seconds) { game.Frames(seconds); }
  const engine::Camera& Camera() { return *host->MainCamera().GetComponent<engine::Camera>(); }
};

// Walking straight on in each direction, and stopping: the camera keeps the hero near the middle
// of the screen, never more than a small margin away, and brings it back to the middle at rest.
TEST_F(FirstLook, TheCameraKeepsTheWalkingHeroNearTheMiddleOfTheScreen) {
  const glm::vec2 directions[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
  float worst = 0.0f;
  for (const glm::vec2& d : directions) {
    stick->Hold(d);
    for (float t = 0.0f; t < 1.5f; t += kFrame) {
      host->GetScene().Frame(kFrame);
      const glm::vec3 v = Camera().WorldToViewportPoint(hero->Position());
      worst = std::max(worst, std::max(std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)));
    }
    stick->Release();
    Frames(1.0f);
    const glm::vec3 rest = Camera().WorldToViewportPoint(hero->Position());
    EXPECT_NEAR(rest.x, 0.5f, 0.02f);
    EXPECT_NEAR(rest.y, 0.5f, 0.02f);
  }
  EXPECT_LT(worst, 0.08f);
}

// The fresh nodes of the first age glint now and then, each at its own moment: over a few periods
// only a few of those on screen glow at any time, and each rests unlit most of the time.
TEST_F(FirstLook, FreshNodesGlintBrieflyAndNotAllAtOnce) {
  std::vector<EmissionAnimator*> glowing;
  for (Unit* node : World::THIS->resources)
    if (engine::GameObject* model = node->UnitModelObject.Get())
      if (auto* glow = model->GetComponent<EmissionAnimator>(); glow && glow->IsAnimating()) glowing.push_back(glow);
  ASSERT_GE(glowing.size(), 4u) << "the first age shows fresh nodes around the hero";
  const auto lit = [](const EmissionAnimator& glow) {
    for (const auto& material : glow.Materials()) {
      const glm::vec4 c = material->GetColor("_EmissionColor", EmissionAnimator::kRest);
      if (c.r + c.g + c.b > 0.15f) return true;
    }
    return false;
  };
  std::vector<float> litTime(glowing.size(), 0.0f);
  float mostAtOnce = 0.0f;
  const float span = 2.0f * EmissionAnimator::kGlintPeriod;
  for (float t = 0.0f; t < span; t += kFrame) {
    host->GetScene().Frame(kFrame);
    int now = 0;
    for (std::size_t i = 0; i < glowing.size(); ++i)
      if (lit(*glowing[i])) {
        ++now;
        litTime[i] += kFrame;
      }
    mostAtOnce = std::max(mostAtOnce, static_cast<float>(now) / static_cast<float>(glowing.size()));
  }
  EXPECT_LE(mostAtOnce, 0.5f) << "nodes glint together";
  for (std::size_t i = 0; i < glowing.size(); ++i) {
    EXPECT_GT(litTime[i], 0.0f) << "node " << i << " never glints";
    EXPECT_LT(litTime[i], 0.25f * span) << "node " << i << " glows most of the time";
  }
}

// The ring that grows from a room the hero deposits into is drawn in a colour of its own, far
// from the red rim that warns the hero it stands in the dark.
TEST_F(FirstLook, TheDepositRingIsNotTheDarknessWarningsRed) {
  auto* room = dynamic_cast<Zoner*>(World::THIS->rooms.front());
  ASSERT_NE(room, nullptr);
  // The first expansions wait for their tutorial step; this one is past it.
  OnboardingData* steps = OnboardingExtensions::Saved();
  ASSERT_NE(steps, nullptr);
  steps->states[static_cast<std::size_t>(Onboarding::CanExpandZone)] = false;
  std::vector<glm::vec4> ring;
  ASSERT_TRUE(World::THIS->EmitZoneEffect(*room, [&](float, glm::vec4 colour) { ring.push_back(colour); }));
  Frames(1.5f);
  ASSERT_FALSE(ring.empty());
  const glm::vec3 warning = glm::vec3(LevelManagerBase::CurrentLevelVisualData().alertedColors);
  const glm::vec4 brightest = ring.back();
  EXPECT_GT(brightest.a, 0.5f) << "the ring is seen";
  EXPECT_GT(glm::length(glm::vec3(brightest) - warning), 0.35f)
      << "ring " << brightest.r << " " << brightest.g << " " << brightest.b << " against the warning " << warning.r << " "
      << warning.g << " " << warning.b;
  const auto* sphere = World::THIS->zoneSphereMaterial.get();
  ASSERT_NE(sphere, nullptr);
  EXPECT_GT(glm::length(glm::vec3(sphere->GetColor("_FresnelColor")) - warning), 0.35f) << "the dome's rim too";
}

// Contrast of two colours as screens are judged (1 to 21; 4.5 reads as text).
float Contrast(const glm::vec3& a, const glm::vec3& b) {
  const auto lum = [](const glm::vec3& c) {
    const auto ch = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
  };
  const float x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// A full load turns the hero's bar to the light "full" colour: its number is then written in
// dark ink that reads against it, as it reads in white against the darker fills.
TEST_F(FirstLook, TheNumberOnAFullBarReadsAgainstItsFill) {
  hero->OnTransactionUI(hero->CumulativeCapacity());
  Frames(0.5f);
  ASSERT_TRUE(hero->IsCapacityFull());
  auto* bar = dynamic_cast<ProgressBar*>(hero->ProgressBar());
  ASSERT_NE(bar, nullptr);
  const glm::vec3 fill(bar->colorImage->Color());
  const glm::vec3 ink(bar->labelTMP->Color());
  EXPECT_GE(Contrast(fill, ink), 4.5f) << "ink " << ink.r << " " << ink.g << " " << ink.b << " on " << fill.r << " "
                                       << fill.g << " " << fill.b;
  // The rule itself, on the fills the game draws: light fills behind the label take dark ink.
  const VisualData& visual = *SSingleton<VisualData>::THIS;
  for (const glm::vec4& colour : {visual.genericProgressColor, visual.genericFullProgressColor, visual.enemyProgressColor,
                                  visual.buildProgressColor, visual.creatureProgressColor})
    for (float amount : {0.0f, 0.4f, 0.6f, 1.0f}) {
      const ProgressBar::Ink chosen = ProgressBar::LabelInk(colour, amount);
      // Behind the label's middle: the fill once past half, the dark track before.
      const glm::vec3 behind = amount >= 0.5f ? glm::vec3(colour) : glm::vec3(0.07f);
      EXPECT_GE(Contrast(behind, chosen.text), 3.0f) << "fill " << colour.r << " " << colour.g << " " << colour.b << " at " << amount;
    }
}

// A node cut down shows its regrowth timer as a bar: a panel wide enough for its fill beside the
// badge, not a lone badge floating where the node stood.
TEST_F(FirstLook, ACutNodeShowsItsRegrowthAsABarWithRoomForItsFill) {
  auto* node = dynamic_cast<Resource*>(World::THIS->GetClosestDominatedResource(*hero, hero->PositionXZ()));
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(game.WalkUntil(node->Position(), [&] { return hero->CurrentInteractedUnit.Get() == node; }, 20.0f));
  node->resourceData->current = 1;  // the next hit cuts it
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return node->resourceData->ConsumedAll(); }));
  Frames(1.0f);
  auto* bar = dynamic_cast<ProgressBar*>(node->ProgressBar());
  ASSERT_NE(bar, nullptr) << "a cut node shows its regrowth";
  ASSERT_TRUE(bar->containerBar);
  EXPECT_GE(bar->containerBar->SizeDelta().x, 200.0f) << "the panel has room for its fill";
}

}  // namespace
