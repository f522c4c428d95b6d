#include "game/ui/UIWaypointAlpha.h"

#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/units/Player.h"
#include "game/world/World.h"

UIWaypointAlpha& UIWaypointAlpha::Build(engine::GameObject& root, const Look& look) {
  UIWaypointAlpha& waypoint = root.AddComponent<UIWaypointAlpha>();
  engine::CanvasGroup& group = root.AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  waypoint.canvasGroup = &group;
  BuildLook(root, waypoint, look);
  root.SetActive(false);
  return waypoint;
}

float UIWaypointAlpha::Alpha() const {
  const engine::CanvasGroup* group = canvasGroup.Get();
  return group ? group->alpha : 1.0f;
}

void UIWaypointAlpha::OnMove() {
  engine::CanvasGroup* group = canvasGroup.Get();
  const engine::GameObject* target = Target();
  const Unit* hero = World::Hero();
  const VisualData* visual = SSingleton<VisualData>::THIS;
  if (!group || !target) return;
  if (!hero || !visual || visual->waypointAlphaDistance <= 0.0f) {
    group->alpha = 1.0f;
    return;
  }
  // The curve is authored over the squared distance, so the fade is quick near the place and the
  // marker is whole well before the place leaves the view.
  const glm::vec3 d = target->GetTransform().Position() - hero->Position();
  const float squared = glm::dot(d, d);
  group->alpha = glm::clamp(visual->waypointAlphaCurve.Evaluate(squared / visual->waypointAlphaDistance), 0.0f, 1.0f);
}
