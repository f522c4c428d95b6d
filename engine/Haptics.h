#pragma once
// The device's vibration motor. Every buzz of the game goes through one Haptics service, so a
// desktop run (no motor) and a test (which records the calls) need no set-up.
#include <vector>

#include "engine/HapticPreset.h"

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// Plays one pattern at once; `None` plays nothing.
  virtual void Play(HapticPreset preset) = 0;
};

// No motor: the desktop and headless builds.
class NullHaptics final : public Haptics {
 public:
  void Play(HapticPreset) override {}
};

// Remembers every pattern asked for, in order (tests).
class RecordingHaptics final : public Haptics {
 public:
  void Play(HapticPreset preset) override { played.push_back(preset); }
  std::vector<HapticPreset> played;
};

}  // namespace engine
