#pragma once
// The level badge floating over a unit: a disc in the level's colour with the level number on it.
// Pooled as LevelBar, RVLevelBar and CollectableLevelBar, and built into the progress bars that
// carry a badge of their own.
#include <string>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasBobble.h"
#include "game/world/IUnitBars.h"

class LevelBar : public CanvasBobble, public ILevelBar {
 public:
  /// The level shown when a unit is at the last level of its group.
  static constexpr int kTopLevel = 31;

  engine::PartHandle<engine::Text> levelTMP;
  engine::PartHandle<engine::Image> image;
  engine::PartHandle<engine::GameObject> punchPivot;
  engine::PartHandle<engine::GameObject> sideIcon;
  /// The badge of a progress bar moves with its bar and follows nothing itself.
  bool builtIn = false;

  void ResetBar() override;
  void Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) override;
  void OverrideLevelText(const std::string& text) override;
  void SetSideIconActive(bool active) override;
  void SetImage(const engine::Sprite& sprite, const glm::vec4& color) override;
  void SetDisplayActive(bool state) override;
  void SetLevel(int level, bool punch, int groupIndex) override;
  void Punch(float power) override;

  /// The text shown and its scale.
  void SetText(const std::string& text, float scale);

 protected:
  void OnDestroy() override { punch_.Kill(); }

 private:
  engine::TweenHandle punch_;
};
