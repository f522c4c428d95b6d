#pragma once
// The haptic patterns a device can play; authored per event and per platform.
namespace engine {

enum class HapticPreset : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

}  // namespace engine
