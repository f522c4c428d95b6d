#pragma once
// The trigger volume of a character that picks up what it walks over: every pickable whose
// collider enters it is handed to the character (which takes it, or makes it hop when full).
#include "engine/Component.h"
#include "engine/Handle.h"

class Character;

class Picker : public engine::Component {
 public:
  /// The character that picks (authored on the character's object).
  engine::PartHandle<Character> character;

 protected:
  void OnTriggerEnter(engine::GameObject& other) override;
};
