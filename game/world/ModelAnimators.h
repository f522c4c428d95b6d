#pragma once
// Gives a unit model its animated parts: the glow (EmissionAnimator), the tilts and lifts
// (ShakeAnimator) and the scale animations (ScaleAnimator), added to the model's root and wired
// into its UnitModel so that the forwarding operations of Unit reach them.
#include "game/world/EmissionAnimator.h"
#include "game/world/ScaleAnimator.h"
#include "game/world/ShakeAnimator.h"
#include "game/world/UnitModel.h"

namespace engine {
class GameObject;
}

/// Adds to `model` (the root of one model clone, which carries `unitModel`) the animators it lacks
/// and points `unitModel`'s parts at them; parts already set (by a builder or an authored model)
/// are kept. Call it once per clone, when the clone is built: the parts stay with the clone for
/// every later use.
void AttachModelParts(engine::GameObject& model, UnitModel& unitModel);
/// The same for a model root that may not have its UnitModel yet (it is added); returns it.
UnitModel& AttachModelParts(engine::GameObject& model);
