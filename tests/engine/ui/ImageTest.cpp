/*
 * Checks the triangles an Image produces, by measuring them rather than comparing whole vertex
 * lists. Draw refills one shared UiGeometry from the fixture's 200 × 100 image; Area and Lowest
 * then reduce it to a covered area and a bottom-left bound. Filled images are tested by fraction
 * and origin, sliced ones by quad count and border size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Reads the vertices as a triangle list and sums half the absolute cross product. Winding does not
// matter, but overlapping triangles count twice.
float Area(const UiGeometry& g) {
  float area = 0.0f;
  for (const auto& run : g.runs)
    for (std::size_t i = 0; i + 2 < run.vertices.size(); i += 3) {
      const glm::vec2 a = run.vertices[i].position, b = run.vertices[i + 1].position, c = run.vertices[i + 2].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
  return area;
}

// Takes the minimum of x and y separately, so the result need not be a real vertex. Empty geometry
// gives 1e9 in both.
glm::vec2 Lowest(const UiGeometry& g) {
  glm::vec2 lo(1e9f);
  for (const auto& run : g.runs)
    for (const UiVertex& v : run.vertices) lo = glm::min(lo, v.position);
  return lo;
}

struct ImageFixture : ::testing::Test {
  Scene scene;
  GameObject& object = scene.CreateObject("Image");
  RectTransform& rect = object.AddComponent<RectTransform>();
  Image& image = object.AddComponent<Image>();
  UiGeometry geometry;
  ImageFixture() {
    rect.SetSizeDelta({200, 100});
    image.SetType(Image::Type::Filled);
  }
  // Returns the shared member, so a reference from an earlier call shows the new geometry after
  // the next one.
  UiGeometry& Draw() {
    geometry.Clear();
    image.Populate(geometry, 1.0f);
    return geometry;
  }
};

TEST_F(ImageFixture, FillShowsTheFractionFromItsOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    float area;
    glm::vec2 lowest;
  };
  // The full rectangle is 20000. A horizontal quarter from origin 1 is a strip 50 wide starting at
  // x = 150. The 45° radial slice is a triangle from the centre (100, 50) with two legs of 50,
  // hence 1250.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, 5000, {0, 0}},
      {Image::FillMethod::Horizontal, 1, 0.25f, 5000, {150, 0}},
      {Image::FillMethod::Vertical, 1, 0.5f, 10000, {0, 50}},
      {Image::FillMethod::Radial360, 2, 0.5f, 10000, {100, 0}},  // from the top, clockwise: the right half
      {Image::FillMethod::Radial360, 0, 0.125f, 1250, {50, 0}},  // 45° from the bottom towards the left
      {Image::FillMethod::Radial360, 3, 1.0f, 20000, {0, 0}},
      {Image::FillMethod::Radial360, 0, 0.0f, 0, {1e9f, 1e9f}},
  };
  for (const Case& c : cases) {
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    const UiGeometry& g = Draw();
    EXPECT_NEAR(Area(g), c.area, 1.0f) << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    // An empty fill has no lowest point to compare.
    if (c.area > 0) {
      EXPECT_NEAR(Lowest(g).x, c.lowest.x, 0.01f);
      EXPECT_NEAR(Lowest(g).y, c.lowest.y, 0.01f);
    }
  }
  // Half a radial fill from the top runs clockwise, so its vertices stay on the right half.
  image.SetFillOrigin(2);
  // The fill method is still Radial360, left by the last case.
  image.SetFillAmount(0.5f);
  for (const UiVertex& v : Draw().runs[0].vertices) EXPECT_GE(v.position.x, 99.99f);
  image.SetFillClockwise(false);
  for (const UiVertex& v : Draw().runs[0].vertices) EXPECT_LE(v.position.x, 100.01f);
}

TEST_F(ImageFixture, SlicedKeepsTheBorderAndShrinksItWhenTooSmall) {
  image.SetType(Image::Type::Sliced);
  image.SetSprite(Sprite::RoundedBox(10));  // 22 pixels, border 10 on each side
  const UiGeometry& g = Draw();
  EXPECT_NEAR(Area(g), 200 * 100, 0.5f);
  // Nine quads of two triangles, three vertices each.
  EXPECT_EQ(g.VertexCount(), 9u * 6u);
  // Corner quad: the first 10 × 10 pixels of the rectangle take the sprite's corner texels.
  EXPECT_EQ(g.runs[0].vertices[2].position, glm::vec2(10, 10));
  rect.SetSizeDelta({12, 100});  // narrower than both borders: they share the width
  // Without shrinking, the columns would be 10, -8 and 10 wide, and Area, which ignores sign,
  // would give 2800 instead of 1200.
  EXPECT_NEAR(Area(Draw()), 12 * 100, 0.5f);
}

}  // namespace
}  // namespace engine
