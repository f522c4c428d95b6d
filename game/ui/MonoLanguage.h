#pragma once
// Puts the text of `key`, in the player's language, on every text of its object when it starts.
#include <string>

#include "engine/Component.h"

class MonoLanguage : public engine::Component {
 public:
  /// A blank key leaves the texts as authored.
  std::string key;

 protected:
  void Start() override;
};
