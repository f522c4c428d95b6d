/*
 * Holds a shake offset in one transform's local position, set by a tween or directly, and shrinks
 * it in every Update.
 */
#include "game/foundation/Shaker.h"

#include <algorithm>

#include "engine/Time.h"

#include "engine/Scene.h"

void Shaker::StopShake() { GetScene().Tweens().Kill(thisTransform); }

void Shaker::Shake(const glm::vec3& direction, float duration, bool timeIndependent) {
  StopShake();
  GetScene()
      .Tweens()
      .PunchPosition(*thisTransform, direction, duration, 10, 1.0f)
      .SetEase(engine::Ease::InOutSine)
      .SetUnscaled(timeIndependent);
}

void Shaker::ManuelShake(const glm::vec3& offset) {
  StopShake();
  thisTransform->SetLocalPosition(offset);
}

void Shaker::ClearShake() {
  StopShake();
  thisTransform->SetLocalPosition(glm::vec3(0.0f));
}

void Shaker::Update() {
  // At 0.1 s f is 0.4 and 60% remains; without the clamp, 0.5 s would give 2 and flip the offset.
  const float f = std::clamp(GetTime().DeltaTime() * 4.0f, 0.0f, 1.0f);
  thisTransform->SetLocalPosition(thisTransform->LocalPosition() * (1.0f - f));
}
