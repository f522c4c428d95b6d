#pragma once
// An image drawn in two versions (lettering in Chinese or English): shows the player's one.
#include "engine/Component.h"
#include "engine/ui/Sprite.h"

class MonoImage : public engine::Component {
 public:
  engine::Sprite manZaiCn;
  engine::Sprite manZaiEn;

 protected:
  void Start() override;
};
