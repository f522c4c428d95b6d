/*
 * Positions and sizes the direct children of a layout group. Apply picks the line or the grid
 * path; both gather the participating children, subtract the padding from the group's own
 * rectangle, align the block in what is left and write each child through PlaceTopLeft. Offsets
 * are computed downwards from the top-left corner, and only PlaceTopLeft converts them to the
 * upward y of the rectangles. The group's own size must be settled first, since everything derives
 * from it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
struct Child {
  RectTransform* rect;
  glm::vec2 preferred;
  glm::vec2 flexible;
};

std::vector<Child> Children(const GameObject& owner) {
  std::vector<Child> out;
  for (Transform* t : owner.GetTransform().Children()) {
    GameObject& child = t->Owner();
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect || !child.ActiveSelf()) continue;
    const auto* element = child.GetComponent<LayoutElement>();
    if (element && element->ignoreLayout) continue;
    // Later sources override earlier ones: the current size, then a text's preferred size, then
    // any non-negative value of the LayoutElement. An unset flexible share counts as 1, so
    // children split spare room equally by default.
    glm::vec2 preferred = rect->Size();
    if (auto* text = child.GetComponent<Text>()) preferred = text->PreferredSize();
    glm::vec2 flexible(1.0f);
    if (element) {
      if (element->preferredWidth >= 0) preferred.x = element->preferredWidth;
      if (element->preferredHeight >= 0) preferred.y = element->preferredHeight;
      if (element->flexibleWidth >= 0) flexible.x = element->flexibleWidth;
      if (element->flexibleHeight >= 0) flexible.y = element->flexibleHeight;
    }
    out.push_back({rect, preferred, flexible});
  }
  return out;
}

// Places `rect` with its top-left corner at (x, y) below the parent's top-left corner.
void PlaceTopLeft(RectTransform& rect, float x, float y, const glm::vec2& size) {
  const glm::vec2 pivot = rect.Pivot();
  rect.SetAnchors({0, 1}, {0, 1});
  // Both anchors are the same point, so the size delta is the whole size. A centred pivot with
  // size 100 × 40 at (10, 20) gives the anchored position (60, -40).
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({x + pivot.x * size.x, -y - (1.0f - pivot.y) * size.y});
}

// Place 0 is the start, 1 the middle and 2 the end. A negative spare moves the start outwards, so
// centred content that is too large sticks out equally on both sides.
float AlignOffset(float spare, int place) { return place == 0 ? 0.0f : place == 1 ? spare * 0.5f : spare; }
}  // namespace

void LayoutGroup::Apply() {
  if (kind == Kind::Grid) ApplyGrid();
  else ApplyLine(kind == Kind::Horizontal ? 0 : 1);
}

void LayoutGroup::ApplyLine(int axis) {
  const auto* self = Owner().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<Child> children = Children(Owner());
  if (children.empty()) return;
  const glm::vec2 inner = glm::max(self->Size() - glm::vec2(paddingLeft + paddingRight, paddingTop + paddingBottom), glm::vec2(0.0f));
  const int cross = 1 - axis;
  const bool control[2] = {controlChildWidth, controlChildHeight};
  const bool expand[2] = {expandChildWidth, expandChildHeight};
  const float gap = spacing[axis];

  std::vector<glm::vec2> sizes;
  float used = 0.0f, flexTotal = 0.0f;
  for (const Child& c : children) {
    glm::vec2 s = c.rect->Size();
    if (control[axis]) s[axis] = c.preferred[axis];
    // Across the line there is nothing to share, so an expanding child simply takes the full inner
    // extent.
    if (control[cross]) s[cross] = expand[cross] ? inner[cross] : c.preferred[cross];
    sizes.push_back(s);
    used += s[axis];
    flexTotal += c.flexible[axis];
  }
  used += gap * static_cast<float>(children.size() - 1);
  float spare = inner[axis] - used;
  if (control[axis] && expand[axis] && spare > 0.0f && flexTotal > 0.0f) {
    // Spare room of 90 with shares 1 and 2 adds 30 and 60; a share of 0 keeps the preferred size.
    // The line is then full, so the main-axis alignment has no effect.
    for (std::size_t i = 0; i < children.size(); ++i) sizes[i][axis] += spare * children[i].flexible[axis] / flexTotal;
    spare = 0.0f;
  }
  // The anchor value is read as a 3 × 3 grid, with the remainder as column and the quotient as
  // row: 5 means the right column and the middle row.
  const int a = static_cast<int>(childAlignment);
  // Main-axis placement of the block, cross-axis placement of each child (0 = start).
  const int placeX = a % 3, placeY = a / 3;
  const int mainPlace = axis == 0 ? placeX : placeY, crossPlace = axis == 0 ? placeY : placeX;
  // Clamping makes an overfull line start at the padding and run past the far end, whatever the
  // alignment.
  float pos = AlignOffset(std::max(spare, 0.0f), mainPlace);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float crossPos = AlignOffset(inner[cross] - sizes[i][cross], crossPlace);
    glm::vec2 at;
    at[axis] = pos;
    at[cross] = crossPos;
    PlaceTopLeft(*children[i].rect, paddingLeft + at.x, paddingTop + at.y, sizes[i]);
    pos += sizes[i][axis] + gap;
  }
}

void LayoutGroup::ApplyGrid() {
  const auto* self = Owner().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<Child> children = Children(Owner());
  if (children.empty()) return;
  const glm::vec2 inner = glm::max(self->Size() - glm::vec2(paddingLeft + paddingRight, paddingTop + paddingBottom), glm::vec2(0.0f));
  int cols = columns;
  // One gap is added to the width because n cells have only n - 1 gaps: 320 wide with cells of 100
  // and gaps of 10 gives 330 / 110 = 3 columns. At least one column is kept, since the count is a
  // divisor below.
  if (cols <= 0) cols = std::max(1, static_cast<int>(std::floor((inner.x + spacing.x) / (cellSize.x + spacing.x))));
  const int count = static_cast<int>(children.size());
  const int usedCols = std::min(cols, count);
  // Rounds up, so 7 children in 3 columns take 3 rows.
  const int rows = (count + cols - 1) / cols;
  const glm::vec2 block(static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x,
                        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const int a = static_cast<int>(childAlignment);
  // The block is aligned as a whole, so an incomplete last row still begins at the first column.
  const float x0 = paddingLeft + AlignOffset(inner.x - block.x, a % 3);
  const float y0 = paddingTop + AlignOffset(inner.y - block.y, a / 3);
  for (int i = 0; i < count; ++i) {
    const int col = i % cols, row = i / cols;
    PlaceTopLeft(*children[static_cast<std::size_t>(i)].rect, x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                 y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace engine
