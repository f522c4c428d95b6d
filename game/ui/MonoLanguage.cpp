/*
 * The lookup runs only in Start, so nothing here reacts to a key or language that changes later.
 */
#include "game/ui/MonoLanguage.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationLanguage.h"

void MonoLanguage::Start() {
  if (key.find_first_not_of(" \t\r\n") == std::string::npos) return;
  const std::string text = LocalizationLanguage::THIS().GetText(key);
  for (engine::Text* target : Owner().GetComponents<engine::Text>()) target->SetText(text);
}
