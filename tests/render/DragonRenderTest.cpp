// The dragon's offer in the window: its countdown bar, drawn in the world over the dragon, is a
// button a player clicks or taps to ask for the video that tames it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/units/Dragon.h"
#include "game/units/IRivalLinks.h"
#include "game/world/World.h"
#include "support/TempFolder.h"
#include "support/WindowGame.h"

namespace {

struct HeldVideos : IRivalLinks {
  int asked = 0;
  bool ShowDragonAd(std::function<void()> onReward, std::function<void()> onClosed) override {
    (void)onReward, (void)onClosed;
    ++asked;
    return true;
  }
};

bool Within(const engine::GameObject* object, const engine::GameObject& root) {
  for (const engine::GameObject* o = object; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Owner() : nullptr)
    if (o == &root) return true;
  return false;
}

}  // namespace

TEST(DragonRender, ClickingTheOffersBarAsksForTheVideo) {
  TempFolder folder;
  WindowGame game;
  std::string why;
  ASSERT_TRUE(game.Boot(folder.Path(), 1, why)) << why;
  ASSERT_TRUE(game.FramesUntil(10.0f, [&] { return game.Hero() && game.Hero()->IsAlive; }));
  HeldVideos videos;
  IRivalLinks::THIS = &videos;
  auto* dragon = dynamic_cast<Dragon*>(World::THIS->SpawnDragon());
  ASSERT_NE(dragon, nullptr);
  const engine::Handle<Dragon> handle(dragon);
  const auto bar = [&]() -> engine::GameObject* {
    auto* component = handle.Get() ? dynamic_cast<engine::Component*>(handle->ProgressBar()) : nullptr;
    return component ? &component->Owner() : nullptr;
  };
  ASSERT_TRUE(game.FramesUntil(5.0f, [&] { return bar() != nullptr; }));
  game.Frames(1.0f);

  // Where the bar catches the pointer: the middle of the window points that reach it.
  auto* ui = game.Scene().GetSystem<engine::UiSystem>();
  ASSERT_NE(ui, nullptr);
  glm::vec2 sum(0.0f);
  int hits = 0;
  for (int y = 0; y < game.Height(); y += 6)
    for (int x = 0; x < game.Width(); x += 6)
      if (Within(ui->Raycast(game.Scene(), {x, y}), *bar())) {
        sum += glm::vec2(x, y);
        ++hits;
      }
  ASSERT_GT(hits, 0) << "no point of the window reaches the offer's bar";
  const glm::vec2 at = sum / static_cast<float>(hits);
  game.Click({at.x, static_cast<float>(game.Height()) - 1.0f - at.y});
  EXPECT_EQ(videos.asked, 1) << "a click on the bar asks the ad seam for the video";
  EXPECT_TRUE(handle.Get() && handle->InPlay());
  IRivalLinks::THIS = nullptr;
}
