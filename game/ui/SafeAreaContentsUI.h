#pragma once
// A panel stretched over the safe area: its anchors follow every safe-area change.
#include <glm/glm.hpp>

#include "engine/Screen.h"
#include "game/ui/SafeAreaManager.h"

class SafeAreaContentsUI : public engine::Component {
 public:
  /// Anchors in fractions of the screen, bottom-left (min) and top-right (max); also given to the
  /// object's RectTransform when it has one.
  glm::vec2 anchorMin{0.0f};
  glm::vec2 anchorMax{1.0f};

  /// Anchors the panel to `safeArea` (pixels) on the current screen.
  void Refresh(const engine::ScreenRect& safeArea);

  ~SafeAreaContentsUI() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  SafeAreaManager::ListenerId subscription_ = 0;
};
