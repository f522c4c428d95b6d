#include "game/foundation/SplineMotionPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/foundation/Helper.h"

void SplineMotionPlayer::PlayAnimation(AnimationType type) {
  percent = 0.0f;
  lastTriggerIndex = -1;
  lerpMult = 0.0f;
  SetEnabled(true);
  switch (type) {
    case AnimationType::Idle: currentAnimation = dataIdle; break;
    case AnimationType::Walk: currentAnimation = dataWalk; break;
    case AnimationType::Attack: currentAnimation = dataAttack; break;
    case AnimationType::Deploy: currentAnimation = dataDeploy; break;
  }
}

void SplineMotionPlayer::Sync(const SplineMotionPlayer& other) {
  percent = other.percent;
  lastTriggerIndex = other.lastTriggerIndex;
}

int SplineMotionPlayer::Percent2Index(float value) const {
  const std::size_t samples = currentAnimation ? currentAnimation->SampleCount() : 0;
  return static_cast<int>(std::floor(static_cast<float>(samples) * value));
}

void SplineMotionPlayer::Update() {
  // Held for the whole frame: a trigger listener may switch the motion.
  const std::shared_ptr<const SplineMotionRecordData> data = currentAnimation;
  if (!data) return;
  const float dt = GetTime().DeltaTime();

  percent += dt * speed;
  // Reaching the end of the cycle (exactly 1 included) starts a new one, so its triggers fire again.
  if (percent >= 1.0f) lastTriggerIndex = -1;
  percent = std::clamp(std::fmod(percent, 1.0f), 0.0f, 1.0f);

  // Clamped into the record: a record shorter than the cycle promises never reads past its end.
  const int sample = Percent2Index(percent);
  const bool hasPose = !data->angles.empty() && !data->positions.empty();
  const glm::quat poseRotation =
      hasPose ? engine::Transform::EulerToQuat(Helper::SafeIndex(data->angles, sample)) : glm::quat(1, 0, 0, 0);
  const glm::vec3 posePosition = hasPose ? Helper::SafeIndex(data->positions, sample) : glm::vec3(0.0f);

  // One trigger per frame: a long frame that passes two triggers raises the second next frame.
  for (int k = 0; k < static_cast<int>(data->triggers.size()); ++k) {
    if (k > lastTriggerIndex && data->triggers[static_cast<std::size_t>(k)] <= percent) {
      lastTriggerIndex = k;
      if (onTrigger) onTrigger();
      break;
    }
  }

  lerpMult += (1.0f - lerpMult) * std::clamp(dt * 6.0f, 0.0f, 1.0f);

  engine::GameObject* targetObject = target.Get();
  if (!targetObject || !hasPose) return;
  engine::Transform& t = targetObject->GetTransform();
  const float follow = std::clamp(dt * lerp * lerpMult, 0.0f, 1.0f);
  t.SetLocalRotation(glm::normalize(glm::slerp(t.LocalRotation(), poseRotation, follow)));
  t.SetLocalPosition(glm::mix(t.LocalPosition(), posePosition, follow));

  if (engine::GameObject* shadowObject = shadow.Get())
    shadowObject->GetTransform().SetLocalScale(glm::vec3((1.27f - t.LocalPosition().y) * 4.0f));
}
