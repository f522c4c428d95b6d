// Helper's UI rectangle edits, the colouriser and deep copies of saved records.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Colorizer.h"
#include "game/foundation/Helper.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveRecords.h"

namespace {

TEST(Helper, SetLeftMovesOnlyTheLeftEdgeAndSetWidthKeepsTheHeight) {
  engine::Scene scene;
  engine::RectTransform& rect = scene.CreateObject("bar").AddComponent<engine::RectTransform>();
  struct Case {
    glm::vec2 pivot;
  };
  // The pivot decides how a size change spreads to both sides, so SetLeft has to adjust size and
  // position together. Every row resets all three properties, since the previous row moved the
  // edges.
  for (const Case c : {Case{{0.5f, 0.5f}}, Case{{0.0f, 0.0f}}, Case{{1.0f, 0.25f}}}) {
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta({200.0f, 40.0f});
    rect.SetAnchoredPosition({10.0f, 5.0f});
    // With pivot 0.5, x 10 and width 200, left is 10 - 100 = -90 and right is 110. Moving left to
    // -30 then takes width 140 and x 40. The lambdas read the rectangle anew on each call, so the
    // old edges are stored before SetLeft.
    const auto left = [&] { return rect.AnchoredPosition().x - rect.SizeDelta().x * rect.Pivot().x; };
    const auto right = [&] { return left() + rect.SizeDelta().x; };
    const auto bottom = [&] { return rect.AnchoredPosition().y - rect.SizeDelta().y * rect.Pivot().y; };
    const float rightBefore = right();
    const float bottomBefore = bottom();
    Helper::SetLeft(rect, -30.0f);
    EXPECT_FLOAT_EQ(left(), -30.0f) << c.pivot.x;
    EXPECT_FLOAT_EQ(right(), rightBefore) << c.pivot.x;
    EXPECT_FLOAT_EQ(bottom(), bottomBefore) << c.pivot.x;
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 40.0f);
  }
  Helper::SetWidth(rect, 75.0f);
  EXPECT_EQ(rect.SizeDelta(), glm::vec2(75.0f, 40.0f));
}

TEST(Colorizer, TintsWhatIsSetAndSkipsWhatIsNot) {
  engine::Scene scene;
  engine::GameObject& object = scene.CreateObject("effect");
  auto shared = std::make_shared<engine::Material>("Shared");
  auto& renderer = object.AddComponent<engine::MeshRenderer>(nullptr, shared);
  Colorizer& colorizer = object.AddComponent<Colorizer>();
  const Colorizer::ColorizerData data{glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 0.5f)};
  const glm::vec4 authored = shared->GetColor("_BaseColor");
  colorizer.Colorize(data);  // nothing set: nothing happens
  // The same pointer shows that the renderer was not switched to another material.
  EXPECT_EQ(renderer.SharedMaterial(), shared);

  colorizer.mr = &renderer;
  colorizer.Colorize(data);
  // The tint belongs on the renderer's own instance; written to the shared material, it would
  // recolour every renderer using it.
  EXPECT_EQ(renderer.MaterialInstance().GetColor("_BaseColor"), data.materialColor);
  EXPECT_EQ(shared->GetColor("_BaseColor"), authored);  // the shared material stays as authored
}

TEST(Helper, DeepCloneSharesNothingWithTheOriginal) {
  RegisterSaveRecords();
  SaveData original;
  original.level = 4;
  original.houseData = std::make_shared<HouseData>();
  original.playerData = std::make_shared<PlayerData>();
  original.playerData->key = 3;
  // Cloning can fail, so the optional is asserted before it is dereferenced. The record types are
  // registered first.
  const std::optional<SaveData> copy = Helper::DeepClone(original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->level, 4);
  ASSERT_NE(copy->playerData, nullptr);
  // A memberwise copy would share this pointer.
  EXPECT_NE(copy->playerData, original.playerData);
  EXPECT_EQ(copy->playerData->key, 3);
  // The copy is const, but that does not extend through the shared_ptr, so its record can be
  // changed to test independence.
  copy->playerData->key = 9;
  EXPECT_EQ(original.playerData->key, 3);
}

}  // namespace
