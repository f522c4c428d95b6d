/*
 * Builds UI draw lists from small scenes and checks vertex colours, clip-space positions, clip
 * rectangles and hit tests. The fixture makes canvases and images, UiSystem::Build turns them into
 * batches over one shared vertex array, and Clip projects those vertices the way a renderer would.
 * The list is reused between builds, so it is cleared before the second one in both tests.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// The references are initialised from scene, so scene must stay the first member.
struct DrawFixture : ::testing::Test {
  Scene scene;
  UiSystem& ui = scene.AddSystem<UiSystem>();
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();

  GameObject& MakeCanvas(CanvasRenderMode mode, int order = 0) {
    GameObject& o = scene.CreateObject("Canvas");
    o.AddComponent<RectTransform>().SetSizeDelta({100, 100});
    auto& c = o.AddComponent<Canvas>();
    c.SetMode(mode);
    c.SetSortOrder(order);
    c.SetReferenceResolution({540, 960});
    return o;
  }
  // Anchors and pivot are all zero, so min is the offset of the image's bottom-left corner from
  // the parent's bottom-left corner, in canvas units.
  Image& MakeImage(GameObject& parent, glm::vec2 min, glm::vec2 size, glm::vec4 colour) {
    GameObject& o = scene.CreateObject("Image", &parent);
    o.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, min, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    return image;
  }
  // The divide by w matters for the world canvas, whose vertices pass through the camera's
  // perspective.
  static glm::vec2 Clip(const UiBatch& b, const UiVertex& v) {
    const glm::vec4 c = b.transform * glm::vec4(v.position, 0, 1);
    return glm::vec2(c) / c.w;
  }
};

TEST_F(DrawFixture, WorldCanvasesDrawThroughTheCameraBeneathOverlays) {
  GameObject& world = MakeCanvas(CanvasRenderMode::WorldSpace);
  world.GetTransform().SetPosition({0, 0, 5});
  world.GetTransform().SetLocalScale(glm::vec3(0.01f));  // 100 units = 1 metre
  MakeImage(world, {0, 0}, {100, 100}, {1, 0, 0, 1});
  GameObject& overlay = MakeCanvas(CanvasRenderMode::ScreenSpaceOverlay);
  MakeImage(overlay, {0, 0}, {540, 100}, {0, 0, 1, 1});

  UiDrawList list;
  // The screen equals the reference resolution, so one overlay unit is one pixel in the checks
  // below.
  ui.Build(scene, list, 540, 960, &camera);
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1)) << "world canvas first";
  // The world quad is centred in front of the camera: its corners land symmetrically around the
  // middle of the view.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // Indexing the vertices from 0 works only because this is the first batch; the overlay below has
  // to go through firstVertex.
  for (std::uint32_t i = 0; i < list.batches[0].vertexCount; ++i) {
    const glm::vec2 c = Clip(list.batches[0], list.vertices[i]);
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  EXPECT_NEAR(lo.x, -hi.x, 1e-4f);
  EXPECT_NEAR(lo.y, -hi.y, 1e-4f);
  EXPECT_GT(hi.x, 0.05f);
  // The overlay strip covers the bottom of the screen in clip space.
  const glm::vec2 first = Clip(list.batches[1], list.vertices[list.batches[1].firstVertex]);
  EXPECT_NEAR(first.x, -1.0f, 1e-4f);
  EXPECT_NEAR(first.y, -1.0f, 1e-4f);

  // Hit tests go through the camera onto the world canvas's plane.
  GameObject* hitWorld = world.GetTransform().GetChild(0) ? &world.GetTransform().GetChild(0)->Owner() : nullptr;
  // (270, 480) is the middle of the 540 × 960 screen, where the world quad is centred.
  EXPECT_EQ(ui.Raycast(scene, {270, 480}), hitWorld);
  // 320 pixels above the middle the point misses the world quad, and the overlay strip ends at y =
  // 100.
  EXPECT_EQ(ui.Raycast(scene, {270, 800}), nullptr);
  EXPECT_EQ(ui.Raycast(scene, {270, 50}), &overlay.GetTransform().GetChild(0)->Owner()) << "overlays are on top";

  // Under a turned parent, a canvas given the camera's rotation still faces the camera squarely.
  GameObject& unit = scene.CreateObject("Unit");
  unit.GetTransform().SetPosition({0, 0, 5});
  unit.GetTransform().SetEulerAngles({0, 140, 0});
  world.GetTransform().SetParent(&unit.GetTransform());
  world.GetTransform().SetLocalPosition({0, 0, 0});
  // Set after SetParent, because this is a world rotation that has to cancel the parent's 140°
  // turn.
  world.GetTransform().SetRotation(camera.GetTransform().Rotation());
  list.Clear();
  ui.Build(scene, list, 540, 960, &camera);
  // Vertices 0 and 1 are the two ends of the bottom edge. The canvas is again 5 units ahead, so
  // the width must equal the one measured before.
  const glm::vec2 a = Clip(list.batches[0], list.vertices[0]), b = Clip(list.batches[0], list.vertices[1]);
  EXPECT_NEAR(a.y, b.y, 1e-4f) << "the bottom edge stays level";
  EXPECT_NEAR(b.x - a.x, hi.x - lo.x, 1e-3f) << "and keeps its width";
}

TEST_F(DrawFixture, GroupsFadeAndMasksClipInWindowPixels) {
  GameObject& overlay = MakeCanvas(CanvasRenderMode::ScreenSpaceOverlay);
  Image& panel = MakeImage(overlay, {100, 100}, {200, 300}, {1, 1, 1, 1});
  // Mask and group sit on the same object but reach differently: the group fades the panel as well
  // as its child, the mask clips only the child.
  panel.Owner().AddComponent<RectMask>();
  panel.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
  MakeImage(panel.Owner(), {0, 0}, {400, 400}, {1, 1, 1, 0.8f});
  UiDrawList list;
  ui.Build(scene, list, 1080, 1920, &camera);  // two pixels per canvas unit
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_FALSE(list.batches[0].clipped) << "the mask clips what is under it, not itself";
  EXPECT_TRUE(list.batches[1].clipped);
  // x, y, width, height in pixels: the panel's (100, 100) and 200 × 300 units, doubled.
  EXPECT_EQ(list.batches[1].clip, glm::ivec4(200, 200, 400, 600));
  EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
  // The child's own 0.8 times the group's 0.5.
  EXPECT_FLOAT_EQ(list.vertices[list.batches[1].firstVertex].color.a, 0.4f);
  panel.Owner().GetComponent<CanvasGroup>()->alpha = 0.0f;
  list.Clear();
  ui.Build(scene, list, 1080, 1920, &camera);
  EXPECT_TRUE(list.vertices.empty()) << "a fully faded group draws nothing";
}

}  // namespace
}  // namespace engine
