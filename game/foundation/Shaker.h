#pragma once
// Shakes the camera: punches the local position of the rig's shaken child, which then settles
// back to rest by itself.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Transform.h"

class Shaker : public engine::Component {
 public:
  /// The shaken child of the camera rig (this component's own object); its local position is the
  /// shake offset.
  engine::Transform* thisTransform = nullptr;

  /// Stops any shake, then punches the offset by `direction` over `duration` seconds (vibrato 10,
  /// elasticity 1, in-out-sine); on real time when `timeIndependent`.
  void Shake(const glm::vec3& direction, float duration, bool timeIndependent);
  /// Stops any shake and sets the offset at once (a caller drives it every frame).
  void ManuelShake(const glm::vec3& offset);
  /// Stops any shake and puts the offset back to zero.
  void ClearShake();

 protected:
  void Awake() override { thisTransform = &GetTransform(); }
  void Update() override;

 private:
  void StopShake();
};
