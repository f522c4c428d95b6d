/*
 * Publishes itself as the running game's character links and throws worthless fragments of the
 * current age for hits and deaths.
 */
#include "game/units/CharacterLinks.h"

#include "game/foundation/Layer.h"
#include "game/foundation/VisualData.h"
#include "game/units/FragmentExtension.h"

void CharacterLinks::Awake() {
  if (!ICharacterLinks::THIS) ICharacterLinks::THIS = this;
}

void CharacterLinks::OnDestroy() {
  // Clears the slot only when this instance holds it, since Awake leaves an earlier holder in
  // place.
  if (ICharacterLinks::THIS == this) ICharacterLinks::THIS = nullptr;
}

void CharacterLinks::BurstValuelessFragments(const glm::vec3& position, int count, float power) {
  const auto type = static_cast<FragmentType>(VisualData::GlobalFragment());
  FragmentExtension::EmitValueless(type, nullptr, position, power, count, LayerIndex(Layer::Hidden));
}
