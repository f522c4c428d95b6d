#pragma once

// The player's saved toggles for haptics, music and sound effects.
struct SettingsData {
  bool canVibrate = true;
  bool canSound = true;
  bool canSfx = true;
};
