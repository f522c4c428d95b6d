/*
 * Restarts the growth on each enable, first killing the transform's earlier tweens so that none
 * fights over its scale.
 */
#include "game/world/EnableGrow.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"

void EnableGrow::OnEnable() {
  engine::TweenManager& tweens = GetScene().Tweens();
  tweens.Kill(engine::TweenTarget(GetTransform()));
  GetTransform().SetLocalScale(hiddenScale);
  tweens.Scale(GetTransform(), glm::vec3(1.0f), duration).SetEase(ease);
}

