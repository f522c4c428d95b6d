#include "game/ui/MonoImage.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/LocalizationLanguage.h"

void MonoImage::Start() {
  auto* image = Owner().GetComponent<engine::Image>();
  if (!image) return;
  const engine::Sprite& sprite = LocalizationLanguage::THIS().IsChinese() ? manZaiCn : manZaiEn;
  // A version that was not drawn leaves the authored image in place.
  if (sprite.Valid()) image->SetSprite(sprite);
}
