/*
 * Feeds JSON recipes to ModelLibrary and checks the meshes, anchors, shadow sizes and messages
 * that come out. Loading parses and validates the text, while GetMesh returns a mesh for a name
 * and an age. Broken fields make the load fail with a path to the culprit, whereas a recipe that
 * nests itself or names a missing model loads and still gives a partial mesh.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ModelLibrary.h"

namespace engine {
namespace {

TEST(ModelLibrary, BuildsRecipesWithPalettesAgesAndNestedModels) {
  ModelLibrary lib;
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty error list after a good load.
  ASSERT_TRUE(lib.LoadText(R"({
    "palette": {"bark": "#804020"},
    "models": {
      "Trunk": {"parts": [{"shape": "cylinder", "scale": [0.5, 2, 0.5], "color": "$bark"}]},
      "Tree": {"parts": [{"model": "Trunk"},
                         {"shape": "cone", "offset": [0, 2, 0], "color": ["#00ff00", "#ffff00"]}],
               "anchors": {"bar": [0, 3.5, 0]}, "shadow": 0.7},
      "Glow": {"parts": [{"shape": "disc", "color": "#ffffff80"}], "transparent": true}
    }})",
                           "trees.json"))
      << lib.Errors().front();
  // Ages count from zero: 0 takes the cone's first colour, 1 its second, and 9 runs past the
  // two-entry list.
  const auto age1 = lib.GetMesh("Tree", 0), age2 = lib.GetMesh("Tree", 1), age9 = lib.GetMesh("Tree", 9);
  ASSERT_TRUE(age1 && age2 && age9);
  EXPECT_EQ(lib.GetMesh("Tree", 0), age1) << "built once and kept";
  // Finds the colour of the highest vertex. The trunk ends at height 2 and the cone reaches 3, so
  // the answer comes from the cone alone; on equal heights the first vertex wins.
  auto topColour = [](const Mesh& m) {
    glm::vec4 c(0);
    float y = -1e9f;
    for (const auto& v : m.Vertices())
      if (v.position.y > y) y = v.position.y, c = v.color;
    return c;
  };
  EXPECT_EQ(topColour(*age1), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(topColour(*age2), glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(topColour(*age9), glm::vec4(1, 1, 0, 1)) << "ages past the colour list use its last colour";
  EXPECT_FLOAT_EQ(age1->BoundsMax().y, 3.0f) << "trunk of 2 and a cone of 1 above it";
  // Parts are appended in recipe order, so the first vertex belongs to the nested trunk. Its red
  // byte is hex 80, which is 128 of 255.
  EXPECT_NEAR(age1->Vertices().front().color.r, 128.0f / 255.0f, 1e-6f) << "the trunk's palette colour";
  glm::vec3 bar;
  EXPECT_TRUE(lib.Anchor("Tree", "bar", bar));
  EXPECT_EQ(bar, glm::vec3(0, 3.5f, 0));
  EXPECT_FALSE(lib.Anchor("Tree", "nowhere", bar));
  EXPECT_FLOAT_EQ(lib.ShadowRadius("Tree"), 0.7f);
  // Half of the unit width times the 0.5 scale gives a radius of 0.25, and the 1.1 margin makes it
  // 0.275.
  EXPECT_FLOAT_EQ(lib.ShadowRadius("Trunk"), 0.5f * 0.5f * 1.1f) << "derived from the footprint";
  EXPECT_EQ(lib.GetMesh("Bush"), nullptr);
  EXPECT_TRUE(lib.IsTransparent("Glow"));
  EXPECT_FALSE(lib.IsTransparent("Tree"));
  // The last two digits of an eight-digit colour are alpha, here hex 80 again.
  EXPECT_FLOAT_EQ(lib.GetMesh("Glow")->Vertices().front().color.a, 128.0f / 255.0f);
}

TEST(ModelLibrary, ErrorsNameTheFileTheKeyPathAndWhatWasExpected) {
  // The expected text is only a fragment that the first reported error must contain, so rows may
  // leave out the file name or the tail of the message.
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"models": {"A": {"parts": [{"shape": "blob"}]}}})", "bad.json: models.A.parts[0].shape: expected one of box"},
      {R"({"models": {"A": {"parts": [{"shape": "box", "color": "#12"}]}}})", "bad.json: models.A.parts[0].color: expected a colour"},
      {R"({"models": {"A": {"parts": [{"shape": "box", "color": "$nope"}]}}})", "unknown palette colour 'nope'"},
      {R"({"models": {"A": {"parts": [{"shape": "box", "segments": 2}]}}})", "parts[0].segments: expected a whole number from 3 to 48"},
      {R"({"models": {"A": {"parts": []}}})", "bad.json: models.A.parts: expected a non-empty list"},
      {R"({"models": {"A": {"parts": [{"shape": "box"}], "size": 2}}})", "models.A.size: unknown field"},
      {R"({"models": {"A": {"parts": [{"offset": [1, 2]}]}}})", "expected a shape or a model"},
      {R"([1, 2])", "bad.json: not a JSON object"},
      {R"({"model": {}})", "bad.json: model: unknown field"},
      {R"({"models": {"A": {"parts": [{"shape": "box"}], "transparent": 1}}})", "models.A.transparent: expected true or false"},
  };
  for (const Case& c : cases) {
    // A new library for each row keeps errors from earlier rows out of front().
    ModelLibrary lib;
    EXPECT_FALSE(lib.LoadText(c.text, "bad.json")) << c.text;
    ASSERT_FALSE(lib.Errors().empty()) << c.text;
    EXPECT_NE(lib.Errors().front().find(c.error), std::string::npos) << lib.Errors().front();
    EXPECT_FALSE(lib.Has("A")) << "a broken recipe is skipped";
  }
}

TEST(ModelLibrary, CyclesAndUnknownPartsAreReportedNotFollowedForever) {
  ModelLibrary lib;
  // Neither the self-reference nor the missing name makes the load fail, so the meshes are
  // requested before the error list is searched.
  ASSERT_TRUE(lib.LoadText(R"({"models": {
      "Loop": {"parts": [{"shape": "box"}, {"model": "Loop"}]},
      "Ghost": {"parts": [{"shape": "box"}, {"model": "Missing"}]}}})",
                           "loops.json"));
  const auto loop = lib.GetMesh("Loop");
  ASSERT_TRUE(loop);
  // Nesting is cut off at some depth, not rejected outright, so the boxes gathered up to there
  // remain.
  EXPECT_GT(loop->TriangleCount(), 0u);
  const auto ghost = lib.GetMesh("Ghost");
  ASSERT_TRUE(ghost);
  // One box: six faces of two triangles each.
  EXPECT_EQ(ghost->TriangleCount(), 12u) << "the known part is still drawn";
  bool cycle = false, missing = false;
  for (const auto& e : lib.Errors()) {
    cycle = cycle || e.find("too deeply") != std::string::npos;
    missing = missing || e.find("unknown model 'Missing'") != std::string::npos;
  }
  EXPECT_TRUE(cycle);
  EXPECT_TRUE(missing);
}

}  // namespace
}  // namespace engine
