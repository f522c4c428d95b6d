#pragma once
// The toast line: a short message over the game (a refusal, a notice, the reason of a death), faded
// in, held and faded out on real time, so it reads the same while the world is paused. A new
// message replaces the one showing at once. The model (text, alpha, shown) runs headless; the
// view, a rounded box on a canvas of its own above every screen and lifted over the banner with
// the safe area, only reads it.
#include <string>

#include "engine/Handle.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"

class Toast : public Singleton<Toast> {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  /// How long a message stays fully shown when its caller gives no duration.
  static constexpr float kDefaultDuration = 0.75f;
  /// Above the menus, the loading screen and the dialogs: a notice raised while one of them shows
  /// is still read.
  static constexpr int kSortOrder = 1100;

  /// Shows `message` on the scene's toast (Toast::THIS). Without one (a bare world in a test, a
  /// tool) the message is only logged. Every part of the game that tells the player something in
  /// passing comes through here.
  static void Message(const std::string& message, float duration = kDefaultDuration);

  /// Replaces whatever shows: fades `message` in from the current alpha (0 when nothing showed),
  /// holds it `duration` seconds, fades it out and hides the line.
  void Show(const std::string& message, float duration = kDefaultDuration);

  /// The model the view draws.
  bool Visible() const { return visible_; }
  float Alpha() const { return alpha_; }
  const std::string& Shown() const { return message_; }

  // The view: the box's group (its alpha is the model's), the box and its text.
  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::RectTransform> box;
  engine::Handle<engine::Text> messageTMP;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void BuildView();
  void SetAlpha(float alpha) { alpha_ = alpha; }

  engine::SequenceHandle sequence_;
  std::string message_;
  float alpha_ = 0.0f;
  bool visible_ = false;
  std::string laidOut_;  // the message the box was last sized for
};
