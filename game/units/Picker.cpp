/*
 * Hands a pickable that enters the trigger to the character, unless one is missing or it isn't in
 * play.
 */
#include "game/units/Picker.h"

#include "engine/GameObject.h"
#include "game/units/Character.h"
#include "game/units/Pickable.h"

void Picker::OnTriggerEnter(engine::GameObject& other) {
  Character* picker = character.Get();
  Pickable* pickable = other.GetComponent<Pickable>();
  if (!picker || !pickable || !pickable->InPlay()) return;
  picker->OnReceiveEvent_OnPick(*pickable);
}
