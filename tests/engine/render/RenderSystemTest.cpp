/*
 * Places cameras and boxes in a scene, runs a frame and inspects what the render system handed to
 * a recording backend. Box creates the objects, Frame makes the system cull, sort and resolve
 * material values, and View reads the resulting lists and camera setup, with LastStats giving the
 * counts. Index 0 is the first camera drawn in the latest frame, so a test that runs several
 * frames reads View again after each. The shadow test builds a separate scene and backend for each
 * case.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

std::shared_ptr<const Mesh> UnitBox() {
  MeshBuilder b;
  b.Add(MeshBuilder::Shape::Box, glm::mat4(1.0f), glm::vec4(1.0f));
  return b.Build();
}

// A camera at the origin looking down +z, and boxes placed in front of it.
struct RenderFixture : ::testing::Test {
  Scene scene;
  NullRenderBackend backend;
  // Initialised from the scene and the backend, so it must stay declared after both.
  RenderSystem& render = scene.AddSystem<RenderSystem>(backend);
  Camera* camera = nullptr;
  std::shared_ptr<const Mesh> box = UnitBox();

  RenderFixture() { camera = &scene.CreateObject("Camera").AddComponent<Camera>(); }

  // Boxes share one mesh but each gets its own material, so changing one box's material leaves the
  // others alone unless a test shares it on purpose.
  MeshRenderer& Box(const glm::vec3& at, int layer = 0, Material::Queue queue = Material::Queue::Opaque) {
    GameObject& o = scene.CreateObject("Box");
    o.GetTransform().SetPosition(at);
    o.SetLayer(layer);
    return o.AddComponent<MeshRenderer>(box, std::make_shared<Material>("M", queue));
  }
  const NullRenderBackend::RecordedView& View(std::size_t i = 0) const { return backend.Views().at(i); }
};

TEST_F(RenderFixture, CullingMaskAndViewDecideWhatIsDrawn) {
  Box({0, 0, 5}, 0);
  Box({0, 0, 5}, 6);            // hidden by the mask below
  Box({0, 0, -5}, 0);           // behind the camera
  Box({40, 0, 5}, 0);           // far outside the side planes
  Box({0, 0, 2000}, 0);         // past the far plane
  Box({0, 0, 5}, 40);           // a layer no mask can hold
  // Clears bit 6 and keeps the other layers. The layer 6 and layer 40 boxes make up the two culled
  // by layer; the ones behind, to the side and too far make up the three culled by view.
  camera->SetCullingMask(Camera::kEverything & ~(1u << 6));
  scene.Frame(0.016f);
  EXPECT_EQ(View().opaque.size(), 1u);
  EXPECT_EQ(render.LastStats().culledByLayer, 2u);
  EXPECT_EQ(render.LastStats().culledByView, 3u);

  // A box just off screen whose bounds still reach into the view is kept (conservative test).
  Box({3.6f, 0, 5}, 0);  // 60° vertical field, 540×960: the right edge at x ≈ 1.62 at depth 5
  scene.Frame(0.016f);
  EXPECT_EQ(View().opaque.size(), 1u);
  // The centre lies outside the right edge (tan 30° × 5 × 540/960 ≈ 1.62), yet the box is kept and
  // the count rises to 2, whereas the one at 3.6 was rejected and left it at 1.
  Box({2.2f, 0, 5}, 0);
  scene.Frame(0.016f);
  EXPECT_EQ(View().opaque.size(), 2u);
}

TEST_F(RenderFixture, QueuesSortByDistanceAndShadowsComeFirst) {
  // Depths are added out of order so that insertion order cannot pass for sorting. Opaque boxes
  // must come out near to far, 3, 6, 9, and transparent ones far to near, 8 then 4, so that
  // blending layers correctly.
  Box({0, 0, 9});
  Box({0, 0, 3});
  Box({0, 0, 6});
  Box({0, 0, 4}, 0, Material::Queue::Transparent);
  Box({0, 0, 8}, 0, Material::Queue::Transparent).SetCastsShadow(true);
  scene.Frame(0.016f);
  const auto& v = View();
  ASSERT_EQ(v.opaque.size(), 3u);
  EXPECT_LT(v.opaque[0].depth, v.opaque[1].depth);
  EXPECT_LT(v.opaque[1].depth, v.opaque[2].depth);
  ASSERT_EQ(v.transparent.size(), 3u);
  EXPECT_FALSE(v.transparent[0].lit) << "the blob shadow";
  EXPECT_FLOAT_EQ(v.transparent[1].depth, 8.0f);
  EXPECT_FLOAT_EQ(v.transparent[2].depth, 4.0f);
  EXPECT_EQ(render.LastStats().shadows, 1u);
}

// A blob shadow is as wide as the object it lies under is drawn: its radius scales with the object,
// and an object shrunk to nothing leaves none.
TEST_F(RenderFixture, ABlobShadowScalesWithItsObject) {
  struct Case {
    float scale;
    float shadowRadius;  // the model's own (0: from its footprint)
    float width;         // the blob's expected width in the world
  };
  // The expected width is twice the radius times the scale: 2 × 0.7 × 2 = 2.8 in the second case.
  // With no radius set, 0.55 at scale 0.5 means the footprint gives a radius of 0.55 at full size.
  for (const Case& c : {Case{1.0f, 0.7f, 1.4f}, Case{2.0f, 0.7f, 2.8f}, Case{0.5f, 0.0f, 0.55f}, Case{0.0f, 0.7f, 0.0f}}) {
    Scene local;
    NullRenderBackend recorded;
    local.AddSystem<RenderSystem>(recorded);
    local.CreateObject("Camera").AddComponent<Camera>();
    GameObject& o = local.CreateObject("Box");
    o.GetTransform().SetPosition({0, 0, 5});
    o.GetTransform().SetLocalScale(glm::vec3(c.scale));
    MeshRenderer& r = o.AddComponent<MeshRenderer>(box, std::make_shared<Material>("M"));
    r.SetCastsShadow(true);
    r.SetShadowRadius(c.shadowRadius);
    local.Frame(0.016f);
    const auto& v = recorded.Views().at(0);
    if (c.width == 0.0f) {
      EXPECT_TRUE(v.transparent.empty()) << "no blob under an object shrunk to nothing";
      continue;
    }
    ASSERT_FALSE(v.transparent.empty()) << "scale " << c.scale;
    // The first column of the model matrix is the blob's local x axis in the world, so its length
    // is the scale across the blob.
    EXPECT_NEAR(glm::length(glm::vec3(v.transparent[0].model[0])), c.width, 1e-4f) << "scale " << c.scale;
  }
}

TEST_F(RenderFixture, MaterialValuesWinOverGlobalsAndInstancesAreNotShared) {
  MeshRenderer& a = Box({0, 0, 5});
  MeshRenderer& b = Box({0, 0, 6});
  // Sharing comes before a asks for its instance, so a write that reached the shared material
  // would show up in b. At depth 5 against 6, a is opaque[0] and b is opaque[1].
  b.SetSharedMaterial(a.SharedMaterial());
  render.Globals().SetVector("_EmissionColor", {0.1f, 0.2f, 0.3f, 1.0f});
  render.Globals().SetFloat("_FresnelPower", 3.0f);
  a.MaterialInstance().SetColor("_EmissionColor", {1, 0, 0, 1});
  a.MaterialInstance().SetFloat("_Fill", 0.25f);
  scene.Frame(0.016f);
  const auto& v = View();
  ASSERT_EQ(v.opaque.size(), 2u);
  EXPECT_EQ(v.opaque[0].emission, glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(v.opaque[0].fill, 0.25f);
  EXPECT_FLOAT_EQ(v.opaque[0].fresnelPower, 3.0f) << "unset on the material: the global applies";
  EXPECT_EQ(v.opaque[1].emission, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "the instance left the shared material alone";
  // Set neither on b's material nor as a global, so the default of 1 applies.
  EXPECT_FLOAT_EQ(v.opaque[1].fill, 1.0f);
  EXPECT_FALSE(v.opaque[1].radialMask);
}

TEST_F(RenderFixture, LitCirclesReachTheViewAndMaskedMaterials) {
  MeshRenderer& ground = Box({0, 0, 5});
  ground.MaterialInstance().SetFloat("_RadialMask", 1.0f);
  ground.MaterialInstance().SetFloat("_EdgePower", 3.0f);
  render.Globals().SetVectorArray("GlobalPositions", {{1, 0, 2, 0}, {0, 100, 0, 0}, {5, 0, 5, 0}});
  render.Globals().SetFloatArray("GlobalRadiuses", {4.0f, 0.0f});  // a shorter list: only pairs are used
  scene.Frame(0.016f);
  const auto& v = View();
  ASSERT_EQ(v.setup.maskPositions.size(), 2u);
  ASSERT_EQ(v.setup.maskRadii.size(), 2u);
  EXPECT_EQ(v.setup.maskPositions[0], glm::vec4(1, 0, 2, 0));
  EXPECT_FLOAT_EQ(v.setup.maskRadii[0], 4.0f);
  ASSERT_EQ(v.opaque.size(), 1u);
  EXPECT_TRUE(v.opaque[0].radialMask);
  EXPECT_FLOAT_EQ(v.opaque[0].edgePower, 3.0f);
  // Twenty full pairs are offered this time, so the count is limited by kMaxMasks and not by the
  // shorter list.
  render.Globals().SetVectorArray("GlobalPositions", std::vector<glm::vec4>(20, glm::vec4(0)));
  render.Globals().SetFloatArray("GlobalRadiuses", std::vector<float>(20, 1.0f));
  scene.Frame(0.016f);
  EXPECT_EQ(View().setup.maskPositions.size(), static_cast<std::size_t>(ViewSetup::kMaxMasks)) << "what the shader holds";
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderAndOnlyTheFirstClears) {
  GameObject& o = scene.CreateObject("Overlay camera");
  auto& second = o.AddComponent<Camera>();
  // The lower depth puts this camera ahead of the fixture's, although it was created later. It
  // therefore supplies the clear colour and counts as the main camera, while the other must not
  // clear, or it would wipe what was already drawn.
  second.SetDepth(-1);
  second.SetClearColor({1, 0, 0, 1});
  Box({0, 0, 5}).Owner().GetComponent<MeshRenderer>()->SetEnabled(false);
  scene.Frame(0.016f);
  ASSERT_EQ(backend.Views().size(), 2u);
  EXPECT_TRUE(View(0).setup.clearColorBuffer);
  EXPECT_EQ(View(0).setup.clearColor, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(View(1).setup.clearColorBuffer);
  EXPECT_TRUE(View(0).opaque.empty()) << "a disabled renderer is not drawn";
  EXPECT_EQ(render.MainCamera(), &second);
}

}  // namespace
}  // namespace engine
