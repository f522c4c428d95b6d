/*
 * Subscribes on awake to the shared safe-area listeners and turns each reported pixel rectangle
 * into screen-fraction anchors. Subscribing makes no call itself, so the anchors keep their
 * defaults until the next report.
 */
#include "game/ui/SafeAreaContentsUI.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

void SafeAreaContentsUI::Awake() {
  subscription_ = SafeAreaManager::AddOnSafeAreaChanged([this](const engine::ScreenRect& area) { Refresh(area); });
}

void SafeAreaContentsUI::OnDestroy() {
  SafeAreaManager::RemoveOnSafeAreaChanged(subscription_);
  // Ids start at 1, so 0 matches no listener and the destructor's second call removes nothing.
  subscription_ = 0;
}

// Also here: a panel freed without its destroy hook must never be called again.
SafeAreaContentsUI::~SafeAreaContentsUI() { OnDestroy(); }

void SafeAreaContentsUI::Refresh(const engine::ScreenRect& safeArea) {
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  anchorMin = {safeArea.x / width, safeArea.y / height};
  anchorMax = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
  if (auto* rect = Owner().GetComponent<engine::RectTransform>()) rect->SetAnchors(anchorMin, anchorMax);
}
