#pragma once
// Developer tool: steps through haptic presets and plays the chosen one. Debug builds only.
#ifndef NDEBUG
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Haptics.h"

class VibrationTest : public engine::Component {
 public:
  /// The label showing the chosen preset's name.
  std::string text;
  std::vector<engine::HapticPreset> patterns;
  int index = 0;

  /// Clamps `index` into the list and shows the preset's name (empty list: nothing to show).
  void UpdateIndex();
  void OnClickVibrate();
  void OnClick_Next();
  void OnClick_Previous();

 protected:
  void Awake() override { UpdateIndex(); }
};
#endif
