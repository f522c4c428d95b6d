/*
 * Spawns a hero with a capacity of 8 and follows its load bar as fragments arrive one at a time.
 * The fixture prepares the bar template, the spawn rule and the capacity; the test wires the hero
 * by hand, hands it a record, spawns the model, and lets frames pass before reading the bar.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ui/BarTemplates.h"
#include "game/ui/ProgressBar.h"
#include "game/units/HeroJoystick.h"
#include "game/units/Player.h"
#include "tests/game/units/CharacterFixture.h"

namespace {

struct HeroLoadBarTest : CharacterFixture {
  void SetUp() override {
    CharacterFixture::SetUp();
    // The bar template and the rule must be in place before the test spawns the hero, since its
    // bar is made from them.
    Author(Pool::NumberProgressbarWithLevel, BarTemplate(Pool::NumberProgressbarWithLevel));
    data.unitRules[static_cast<int>(UnitType::Player)].spawnProgressBar = true;
    SetCapacity(ToolType::Tool1, 8);
  }
};

TEST_F(HeroLoadBarTest, TheHerosLoadBarFillsAndCountsAsFragmentsLand) {
  engine::GameObject& object = scene.CreateObject("Player");
  engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  object.AddComponent<engine::CircleCollider>(0.3f);
  Player& hero = object.AddComponent<Player>();
  hero.rb = body;
  hero.joystick = object.AddComponent<HeroJoystick>();
  world->player = &hero;
  auto record = std::make_shared<PlayerData>(ToolType::Tool1, 0, 0, glm::vec3(0.0f), true, 0.0f);
  // One zero per buff type, so no buff changes the capacity of 8 that the label shows.
  record->savedMetaInventoryData.FinalBuffedValues.assign(SavedMetaInventoryData::kBuffTypeCount, 0.0f);
  hero.SetData(record);
  hero.OnSpawnModel(true);
  Frames(4);
  auto* bar = dynamic_cast<ProgressBar*>(hero.ProgressBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->OwnLevelBar(), nullptr);  // the hero's bar carries its level badge
  EXPECT_EQ(bar->labelTMP.Get()->GetText(), "0/8");

  for (int landed = 1; landed <= 3; ++landed) {
    hero.OnTransaction(nullptr, 1, true, false);  // one fragment lands
    // The bar is read only after some frames, when label and fill have caught up; three landings
    // give "3/8" and a fill of 0.375.
    Frames(8);
    EXPECT_EQ(bar->labelTMP.Get()->GetText(), std::to_string(landed) + "/8");
    EXPECT_NEAR(bar->fillImage.Get()->FillAmount(), landed / 8.0f, 1e-4f);
  }
}

}  // namespace
