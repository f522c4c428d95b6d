/*
 * Follows a model recipe from JSON text to a live scene object. The library is registered as
 * producers under "Model/" plus the recipe name; calling a producer gives a template, and
 * instantiating that gives an object with renderer, anchors and age control.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/pool/Template.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelTemplates.h"

namespace engine {
namespace {

TEST(ModelTemplates, PoolsGetAMeshRendererWithAnchorsAndAgeColours) {
  auto library = std::make_shared<ModelLibrary>();
  ASSERT_TRUE(library->LoadText(R"({"models": {
      "Hut": {"parts": [{"shape": "box", "color": ["#ff0000", "#00ff00"]}], "anchors": {"bar": [0, 2, 0]}},
      "Glow": {"parts": [{"shape": "disc", "color": "#ffffff80"}], "transparent": true}}})",
                                "test.json"));
  TemplateRegistry registry;
  RegisterModelTemplates(registry, library);
  ASSERT_TRUE(registry.Contains("Model/Hut"));
  // The producer returns a base asset pointer, so the cast is checked before the template is used.
  auto made = std::dynamic_pointer_cast<const Template>(registry.ProducerOf("Model/Hut")());
  ASSERT_TRUE(made);
  Scene scene;
  GameObject& hut = made->Instantiate(scene);
  auto* renderer = hut.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->CastsShadow());
  EXPECT_EQ(renderer->GetMesh()->Vertices().front().color, glm::vec4(1, 0, 0, 1));
  // Each anchor becomes a child object named "Anchor " plus its key, placed at the recipe's
  // coordinates in local space.
  GameObject* bar = hut.FindChild("Anchor bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
  // Colours are stored in the vertices, so a new age means a different mesh on the same renderer;
  // it is fetched again below.
  hut.GetComponent<RecipeModel>()->SetAge(1);
  EXPECT_EQ(renderer->GetMesh()->Vertices().front().color, glm::vec4(0, 1, 0, 1)) << "the second age's colours";

  auto glow = std::dynamic_pointer_cast<const Template>(registry.ProducerOf("Model/Glow")());
  GameObject& g = glow->Instantiate(scene);
  EXPECT_EQ(g.GetComponent<MeshRenderer>()->SharedMaterial()->GetQueue(), Material::Queue::Transparent);
  EXPECT_FALSE(g.GetComponent<MeshRenderer>()->CastsShadow()) << "see-through models cast no blob";
}

}  // namespace
}  // namespace engine
