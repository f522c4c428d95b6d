#pragma once
// What a unit asks of the bars floating above it. The bar components of the interface layer
// implement these; a unit finds them on the clone its bar pool hands out.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/ui/CanvasRenderMode.h"
#include "engine/ui/Sprite.h"

// The level badge of a unit: its level number in its group's colour.
class ILevelBar {
 public:
  virtual ~ILevelBar() = default;
  /// Clears everything a unit set, before the bar goes back to its pool.
  virtual void ResetBar() = 0;
  /// Floats the bar over `target` with the given canvas mode, sort order and scale.
  virtual void Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) = 0;
  virtual void OverrideLevelText(const std::string& text) = 0;
  virtual void SetSideIconActive(bool active) = 0;
  virtual void SetImage(const engine::Sprite& sprite, const glm::vec4& color) = 0;
  virtual void SetDisplayActive(bool state) = 0;
  /// `level` shown in the colour of `groupIndex`; `punch` animates the change.
  virtual void SetLevel(int level, bool punch, int groupIndex) = 0;
  virtual void Punch(float power) = 0;
};

// The progress bar of a unit: fill, labels, icons and an optional level badge of its own.
class IProgressBar {
 public:
  virtual ~IProgressBar() = default;
  virtual void ResetBar() = 0;
  virtual void Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) = 0;
  /// The level badge built into this bar, or none.
  virtual ILevelBar* OwnLevelBar() = 0;
  virtual void SetBarActive(bool active) = 0;
  virtual void SetOnClick(std::function<void()> action) = 0;
  virtual void SetVisualPanel(bool active) = 0;
  virtual void SetProgressImage(const engine::Sprite& sprite, const engine::Sprite& extra, const std::string& amountStr) = 0;
  virtual void SetCapacityPromise(int value) = 0;
  /// `fill` in 0..1 (may exceed 1 when over full); `animate` false sets it at once.
  virtual void SetFill(float fill, bool animate) = 0;
  virtual void SetFillColor(const glm::vec4& color) = 0;
  virtual void SetText(const std::string& labelText, const std::string& statusText, int statusMode,
                       float extraStatusPadding, float extraLabelPadding, bool tall, bool displayGlobalIcon) = 0;
  virtual void SetDetailedInfo(bool visible) = 0;
  virtual void ZeroWidth() = 0;
  virtual void KillAnimations() = 0;
  virtual void PunchScale(float power, float duration, int loops) = 0;
  virtual void SetFullLabel(bool state) = 0;
  virtual void SetTimeLabel(const std::string& text) = 0;
  virtual void SetPlusImage(const engine::Sprite& sprite, bool plusActive) = 0;
  virtual glm::vec3 PlusImagePosition() const = 0;
  virtual void SetBottomText(const std::string& text) = 0;
  virtual void SetTopInfoState(bool state) = 0;
  virtual glm::vec3 TopInfoPosition() const = 0;
  virtual void SetTopInfo(const std::string& text) = 0;
};

// A screen-edge marker that points at a unit while it is off screen.
class IUnitWaypoint {
 public:
  virtual ~IUnitWaypoint() = default;
  virtual void PointTo(engine::Transform& target) = 0;
  virtual void Hide() = 0;
};
