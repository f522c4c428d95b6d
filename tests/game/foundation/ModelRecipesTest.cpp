#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/ModelLibrary.h"
#include "game/foundation/Pool.h"

namespace {

// Pool entries that hold unit objects, bars, labels, canvases or sequences rather than a 3D model.
const std::set<std::string> kNotModels = {
    "Image", "FragmentProgressbar", "DiscoveryPoint", "DisplayBar", "Fragment", "Resource", "Portal", "Collectable",
    "Outpost", "Enemy", "Chester", "Effigy", "Creature", "Unlocker", "Pickable", "House", "Minion", "Barrack", "Room",
    "Farm", "Upgrader", "Gun", "Dragon", "UpgraderCanvas", "NumberProgressbar", "NumberProgressbarPlus", "LevelBar",
    "NumberProgressbarWithLevel", "DamageDisplay", "NumberProgressbar2", "AdButtonGroundUp", "AdButtonFlyUp",
    "NumberProgressbarWithStar", "ProgressbarWithLevel", "RVLevelBar", "UIWaypointWorker", "KidnapSequence",
    "SagaMapItemTool", "SagaMapItemAge", "HealthBar", "CollectableLevelBar", "FullScreenOfferNoAds", "AppReviewCanvas",
    "Store", "RetrieveOption", "MiniKidnapSequence"};

TEST(ModelRecipes, EveryPooledModelHasARecipeThatBuilds) {
  engine::ModelLibrary library;
  ASSERT_TRUE(library.LoadDirectory(std::string(AGEFORGE_SOURCE_DIR) + "/content/models"));
  EXPECT_TRUE(library.Errors().empty());
  int models = 0;
  for (std::string_view name : PoolNames) {
    const std::string key(name);
    if (kNotModels.count(key)) continue;
    ++models;
    ASSERT_TRUE(library.Has(key)) << "no recipe for pool key " << key;
    const auto mesh = library.GetMesh(key);
    ASSERT_TRUE(mesh) << key;
    EXPECT_GT(mesh->TriangleCount(), 0u) << key;
    EXPECT_LT(mesh->TriangleCount(), 5000u) << key << " is not low-poly";
    EXPECT_TRUE(std::isfinite(mesh->BoundingRadius())) << key;
    // Bars float over the model, never inside it.
    if (glm::vec3 bar; library.Anchor(key, "bar", bar)) {
      EXPECT_GT(bar.y, mesh->BoundsMax().y) << key;
    }
  }
  EXPECT_GT(models, 130);
  // The hero and the house have models of their own, outside the pooled families.
  EXPECT_TRUE(library.Has("Hero"));
  EXPECT_TRUE(library.Has("House"));
}

TEST(ModelRecipes, EachAgeHasItsOwnTrees) {
  engine::ModelLibrary library;
  ASSERT_TRUE(library.LoadDirectory(std::string(AGEFORGE_SOURCE_DIR) + "/content/models"));
  // One tree per age: each age's tree must not share its colours with the others.
  std::set<std::tuple<float, float, float>> leaves;
  for (int age = 0; age < 5; ++age) {
    const std::string key = "Resource" + std::to_string(age * 4 + 1);
    const auto mesh = library.GetMesh(key);
    ASSERT_TRUE(mesh);
    const glm::vec4 top = std::max_element(mesh->Vertices().begin(), mesh->Vertices().end(), [](const auto& a, const auto& b) {
                            return a.position.y < b.position.y;
                          })->color;
    leaves.insert({top.r, top.g, top.b});
  }
  EXPECT_EQ(leaves.size(), 5u);
}

}  // namespace
