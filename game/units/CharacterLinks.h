#pragma once
// What the running game answers characters and evolvers today: hits and deaths burst valueless
// fragments of the age. The island surface, the house's tool and the statistics keep the
// defaults; missions and damage numbers come with their systems.
// Lives on the world's object and publishes itself as ICharacterLinks while it exists.
#include "engine/Component.h"
#include "game/units/ICharacterLinks.h"

class CharacterLinks : public engine::Component, public ICharacterLinks {
 public:
  /// Fragments of the current age's type, worth nothing, thrown on the hidden layer (they show
  /// the blow and are never collected).
  void BurstValuelessFragments(const glm::vec3& position, int count, float power) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
