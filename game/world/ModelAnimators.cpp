/*
 * Finds or adds the three animators on a model's root and stores pointers to them in its
 * `UnitModel`, which the second overload adds first when it is missing.
 */
#include "game/world/ModelAnimators.h"

#include "engine/GameObject.h"

namespace {
template <class T>
T& Ensure(engine::GameObject& model) {
  // An existing component is reused, so repeated calls add no duplicates.
  if (T* existing = model.GetComponent<T>()) return *existing;
  return model.AddComponent<T>();
}
}  // namespace

void AttachModelParts(engine::GameObject& model, UnitModel& unitModel) {
  if (!unitModel.emissionAnimator) unitModel.emissionAnimator = &Ensure<EmissionAnimator>(model);
  if (!unitModel.shakeAnimator) unitModel.shakeAnimator = &Ensure<ShakeAnimator>(model);
  if (!unitModel.scaleAnimator) unitModel.scaleAnimator = &Ensure<ScaleAnimator>(model);
}

UnitModel& AttachModelParts(engine::GameObject& model) {
  UnitModel& unitModel = Ensure<UnitModel>(model);
  AttachModelParts(model, unitModel);
  return unitModel;
}
