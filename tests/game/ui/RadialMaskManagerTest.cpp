#include "game/ui/RadialMaskManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace {

// A scene with a render system, the manager, and masks made on demand at x = 10 × their number.
class Masks : public ::testing::Test {
 protected:
  void SetUp() override {
    RadialMask::ClearRegistered();
    manager = &scene.CreateObject("Masks").AddComponent<RadialMaskManager>();
  }
  void TearDown() override { RadialMask::ClearRegistered(); }

  RadialMask& Mask(float radius) {
    engine::GameObject& object = scene.CreateObject("Mask");
    object.GetTransform().SetPosition({10.0f * static_cast<float>(made++), 0.0f, 1.0f});
    RadialMask& mask = object.AddComponent<RadialMask>();
    mask.SetRadius(radius);
    return mask;
  }
  const engine::ShaderGlobals& Globals() const { return render.Globals(); }

  engine::NullRenderBackend backend;  // outlives the scene's render system
  engine::Scene scene;
  engine::RenderSystem& render = scene.AddSystem<engine::RenderSystem>(backend);
  RadialMaskManager* manager = nullptr;
  int made = 0;
  engine::ScopedLogCapture log;
};

TEST_F(Masks, RegisteredMasksReachTheShaderAfterTheFrameWithPaddingAndEmptySlotsLightNothing) {
  manager->padding = 0.5f;
  Mask(3.0f).Register();
  RadialMask& second = Mask(4.0f);
  second.Register();
  second.Register();  // once, however often
  scene.Frame(1.0f / 60.0f);

  EXPECT_EQ(manager->MaskIndex(), 2);
  const auto& positions = Globals().GetVectorArray("GlobalPositions");
  const auto& radii = Globals().GetFloatArray("GlobalRadiuses");
  ASSERT_EQ(positions.size(), 7u);
  ASSERT_EQ(radii.size(), 7u);
  EXPECT_EQ(positions[1], glm::vec4(10.0f, 0.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(radii[0], 3.5f);
  EXPECT_FLOAT_EQ(radii[1], 4.5f);
  // An empty slot is far above the ground and no ground point is ever inside or near it.
  EXPECT_EQ(positions[2], glm::vec4(0.0f, 100.0f, 0.0f, 0.0f));
  EXPECT_LT(radii[2], -1000.0f);

  // A radius change is seen after the next frame.
  second.SetRadius(6.0f);
  scene.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Globals().GetFloatArray("GlobalRadiuses")[1], 6.5f);
}

TEST_F(Masks, MoreThanSevenMasksNeverOverflowTheSlotsAndClearStartsAgainAtTheFirst) {
  for (int i = 0; i < 9; ++i) Mask(1.0f).Register();
  manager->ForceUpdate();
  EXPECT_EQ(manager->MaskIndex(), RadialMaskManager::MaskCount);
  EXPECT_EQ(Globals().GetVectorArray("GlobalPositions")[6].x, 60.0f);
  EXPECT_TRUE(log.Contains("only 7 lit circles"));

  manager->Clear();
  EXPECT_EQ(manager->MaskIndex(), 0);
  EXPECT_EQ(manager->Slot(0), nullptr);
  EXPECT_LT(Globals().GetFloatArray("GlobalRadiuses")[0], -1000.0f);
  // The old world's registrations are gone: a new frame adopts nothing.
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(manager->MaskIndex(), 0);

  RadialMask& fresh = Mask(2.0f);
  manager->Add(fresh);
  EXPECT_EQ(manager->Slot(0), &fresh);
  // Set fills from the first slot and empties the rest.
  manager->Set({&fresh});
  manager->ForceUpdate();
  EXPECT_EQ(manager->MaskIndex(), 1);
  EXPECT_LT(Globals().GetFloatArray("GlobalRadiuses")[1], -1000.0f);
}

}  // namespace
