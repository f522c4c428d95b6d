/*
 * Each enable measures the height again, for example (2000 - 1800) * 0.5 = 100 pixels; later
 * safe-area changes wait for the next enable.
 */
#include "game/ui/SafeAreaPadding.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeAreaManager.h"

void SafeAreaPadding::OnEnable() {
  height = (static_cast<float>(engine::Screen::Height()) - SafeAreaManager::GetSafeArea().height) * 0.5f;
  if (auto* rect = Owner().GetComponent<engine::RectTransform>()) rect->SetSizeWithCurrentAnchors(1, height);
}
