/*
 * Checks the rectangles that canvases, anchors, scaling and layout groups give to RectTransforms.
 * The fixture fits a 1000 × 2000 canvas to a half-size screen, and Child hangs new rectangles
 * under it. Expected values are in canvas units with y pointing up from the bottom-left corner, so
 * items placed from the top are measured down from the parent's height.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct CanvasFixture : ::testing::Test {
  Scene scene;
  GameObject& root = scene.CreateObject("Canvas");
  Canvas& canvas = root.AddComponent<Canvas>();

  // The RectTransform is added before FitToScreen, which sets its size.
  CanvasFixture() {
    root.AddComponent<RectTransform>();
    canvas.SetReferenceResolution({1000, 2000});
    canvas.FitToScreen(500, 1000);  // half size: 2 canvas units per pixel... 0.5 pixels per unit
  }
  RectTransform& Child(GameObject& parent) {
    GameObject& o = scene.CreateObject("Child", &parent);
    return o.AddComponent<RectTransform>();
  }
};

TEST_F(CanvasFixture, CanvasScalesItsReferenceToTheScreen) {
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas.Rect()->Size(), glm::vec2(1000, 2000));
  canvas.SetMatch(1.0f);  // match the height only
  // Height alone decides: 1000 / 2000 = 0.5, and 1000 pixels of width become 2000 units. Matching
  // the width would have given a scale of 1.
  canvas.FitToScreen(1000, 1000);
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas.Rect()->Size(), glm::vec2(2000, 2000));
}

TEST_F(CanvasFixture, AnchorsAndPivotPlaceTheRectangle) {
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected;
  };
  // Size is the anchor span times the parent size plus sizeDelta; the pivot then sits at position
  // from the anchors. For the top strip, the top edge is 2000 - 100 = 1900 and the bottom 1900 -
  // 300 = 1600.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{450, 975}, {100, 50}}},     // centred
      {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {{10, 1930}, {100, 50}}},                    // top-left corner
      {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {{890, 10}, {100, 50}}},                     // bottom-right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {960, 1960}}},                // stretched, inset 20
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 300}, {{0, 1600}, {1000, 300}}},                 // top strip
  };
  for (const Case& c : cases) {
    RectTransform& r = Child(root);
    r.Place(c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    EXPECT_EQ(r.LocalRect(), c.expected) << "anchors " << c.anchorMin.x << "," << c.anchorMin.y;
    // The parent is the unscaled canvas itself, so local and canvas positions agree.
    EXPECT_EQ(r.CanvasRect().min, c.expected.min);
  }
}

TEST_F(CanvasFixture, ScaleAndNestingAreAboutThePivot) {
  RectTransform& panel = Child(root);
  panel.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  RectTransform& inner = Child(panel.Owner());
  inner.Place({0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
  panel.GetTransform().SetLocalScale({2, 2, 1});
  // The panel doubles around its centre (500, 1000): it now spans 300..700, and the child at its
  // bottom-left corner doubles with it.
  EXPECT_EQ(panel.CanvasRect(), (UiRect{{300, 800}, {400, 400}}));
  EXPECT_EQ(inner.CanvasRect(), (UiRect{{300, 800}, {100, 100}}));
  // Unscaled, inner would start at (400, 900) and miss this point; scaled, it spans 300 to 400 by
  // 800 to 900.
  EXPECT_TRUE(inner.ContainsCanvasPoint({390, 890}));
  EXPECT_FALSE(inner.ContainsCanvasPoint({410, 890}));
  EXPECT_EQ(inner.GetCanvas(), &canvas);
}

TEST_F(CanvasFixture, LayoutGroupsStackGridAndExpand) {
  RectTransform& panel = Child(root);
  panel.Place({0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300});
  auto& group = panel.Owner().AddComponent<LayoutGroup>();
  group.kind = LayoutGroup::Kind::Horizontal;
  group.paddingLeft = 10;
  group.paddingTop = 20;
  group.spacing = {5, 5};
  RectTransform& a = Child(panel.Owner());
  RectTransform& b = Child(panel.Owner());
  RectTransform& hidden = Child(panel.Owner());
  a.SetSizeDelta({100, 50});
  b.SetSizeDelta({60, 40});
  hidden.Owner().SetActive(false);
  group.Apply();
  // Children hang from the top padding: 300 - 20 - 50 = 230 for a, 300 - 20 - 40 = 240 for b. b
  // starts at 10 + 100 + 5 = 115.
  EXPECT_EQ(a.LocalRect(), (UiRect{{10, 230}, {100, 50}}));
  EXPECT_EQ(b.LocalRect(), (UiRect{{115, 240}, {60, 40}}));

  // Expanding shares the spare width by flexibility, and the cross axis fills the inner height.
  group.controlChildWidth = group.expandChildWidth = true;
  group.controlChildHeight = group.expandChildHeight = true;
  // a has no LayoutElement and still gets one part when expanding is on.
  b.Owner().AddComponent<LayoutElement>().flexibleWidth = 3.0f;
  group.Apply();
  const float spare = 400 - 10 - 100 - 60 - 5;  // 225, one part to a, three to b
  // 100 + 56.25 = 156.25, and b gets 60 + 168.75 = 228.75. With the padding of 10 and the gap of 5
  // that fills the 400 exactly.
  EXPECT_FLOAT_EQ(a.Size().x, 100 + spare / 4);
  EXPECT_FLOAT_EQ(b.Size().x, 60 + spare * 3 / 4);
  // The panel's 300 less the top padding of 20.
  EXPECT_FLOAT_EQ(a.Size().y, 280);

  group.kind = LayoutGroup::Kind::Grid;
  group.cellSize = {100, 100};
  group.columns = 0;  // as many as fit: (390 + 5) / 105 = 3
  for (int i = 0; i < 3; ++i) Child(panel.Owner());
  group.Apply();
  // Index 4 is the fourth visible child, because the inactive one at index 2 takes no cell. Two
  // rows and a gap are 205 high, so its bottom is at 75.
  RectTransform* fourth = panel.GetTransform().GetChild(4)->Owner().GetComponent<RectTransform>();
  EXPECT_EQ(fourth->LocalRect(), (UiRect{{10, 300 - 20 - 205}, {100, 100}})) << "second row, first column";
}

}  // namespace
}  // namespace engine
