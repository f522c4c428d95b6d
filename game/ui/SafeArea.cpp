/*
 * Keeps one banner height and one list of enabled panels, shared by the whole program. A reported
 * height is stored first, then each listed panel recomputes its anchors and bottom offset from it.
 * A panel joins the list and lays itself out on enable, and leaves it on disable or destruction.
 */
#include "game/ui/SafeArea.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {

struct BannerState {
  float height = 0.0f;
  std::vector<SafeArea*> panels;
};

BannerState& State() {
  static BannerState state;
  return state;
}

// Moves the rectangle's bottom edge to `offset` above its bottom anchor, keeping its top edge.
void SetBottomOffset(engine::RectTransform& rect, float offset) {
  const glm::vec2 pivot = rect.Pivot();
  glm::vec2 size = rect.SizeDelta();
  glm::vec2 position = rect.AnchoredPosition();
  // Fixing the top first lets size and position both follow from the offset. With pivot 0.5,
  // position 0, size 0 and offset 100: top is 0, size becomes -100 and position 50, so the bottom
  // sits at 100.
  const float top = position.y + size.y * (1.0f - pivot.y);
  size.y = top - offset;
  position.y = offset + size.y * pivot.y;
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
}

}  // namespace

void SafeArea::OnBannerVisibilityChanged(float bannerHeight) {
  State().height = bannerHeight > 0.0f ? bannerHeight : 0.0f;
  // Walks a copy, so a panel enabled or disabled during layout cannot invalidate the loop.
  const std::vector<SafeArea*> panels = State().panels;
  for (SafeArea* panel : panels) panel->UpdateSafeArea();
}

float SafeArea::BannerHeight() { return State().height; }

void SafeArea::OnEnable() {
  State().panels.push_back(this);
  UpdateSafeArea();
}

void SafeArea::OnDisable() { std::erase(State().panels, this); }

// Also here: a panel freed without its disable hook must never be laid out again.
SafeArea::~SafeArea() { OnDisable(); }

void SafeArea::UpdateSafeArea() {
  if (!Owner().ActiveInHierarchy()) return;
  const engine::ScreenRect area = engine::Screen::SafeArea();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  // An edge whose flag is off keeps its current anchor; the banner offset below applies either
  // way.
  if (safeBottom) anchorMin = {area.x / width, area.y / height};
  if (safeTop) anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
  bottomOffset = BannerHeight();
  if (auto* rect = Owner().GetComponent<engine::RectTransform>()) {
    rect->SetAnchors(anchorMin, anchorMax);
    SetBottomOffset(*rect, bottomOffset);
  }
}
