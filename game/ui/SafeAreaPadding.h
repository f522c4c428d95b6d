#pragma once
// A spacer as tall as half the screen the safe area leaves out (the notch's share of one edge).
#include "engine/Component.h"

class SafeAreaPadding : public engine::Component {
 public:
  /// Pixels; the width is left to the layout.
  float height = 0.0f;

 protected:
  void OnEnable() override;
};
