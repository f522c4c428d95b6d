/*
 * Keeps an index into a list of haptic presets and a label naming the chosen one, and plays that
 * preset through SettingsManager.
 */
#include "game/ui/VibrationTest.h"
#ifndef NDEBUG
#include <algorithm>

#include "game/foundation/EngineEnumNames.h"
#include "game/ui/SettingsManager.h"

void VibrationTest::UpdateIndex() {
  if (patterns.empty()) {
    index = 0;
    text.clear();
    return;
  }
  index = std::clamp(index, 0, static_cast<int>(patterns.size()) - 1);
  text = std::string(EnumName(patterns[static_cast<std::size_t>(index)]));
}

void VibrationTest::OnClickVibrate() {
  UpdateIndex();
  if (!patterns.empty()) SettingsManager::Vibrate(patterns[static_cast<std::size_t>(index)]);
}

// Stepping stops at the ends: with three presets, index 3 is clamped back to 2.
void VibrationTest::OnClick_Next() {
  ++index;
  UpdateIndex();
}

void VibrationTest::OnClick_Previous() {
  --index;
  UpdateIndex();
}
#endif
