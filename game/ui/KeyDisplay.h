#pragma once
// The sign of a portal's key locks: a key with the keys placed over the keys needed ("1/2"),
// floating above the portal, where the hero's keys fly to.
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasBobble.h"

class KeyDisplay : public CanvasBobble {
 public:
  /// World units per canvas unit.
  static constexpr float kScale = 0.008f;

  engine::PartHandle<engine::Image> icon;
  engine::PartHandle<engine::Text> amountTMP;
  /// What punches (the panel).
  engine::PartHandle<engine::GameObject> punchPivot;

  /// Hangs the sign under `portal` at `localPosition`.
  void Follow(engine::Transform& portal, const glm::vec3& localPosition);
  /// "placed/total".
  void Show(int placed, int total);
  std::string Text() const;
  /// Punches the sign for `duration` s (real time).
  void Punch(float duration);
  /// Where the keys fly to: the key icon.
  engine::GameObject& FlightTarget();
  void ResetDisplay();
};
