#pragma once
// The player's three settings (vibration, music, sound effects), the settings panel that toggles
// them, and the one haptic call the whole game buzzes through.
#include <functional>
#include <optional>
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Haptics.h"
#include "engine/Preferences.h"
#include "game/ui/SettingsData.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class SettingsManager : public engine::Component {
 public:
  /// The saved flags (the save file's record); all on for a new player.
  using Data = SettingsData;

  /// What the settings reach outside the panel. Boot wires the real services; anything left empty
  /// falls back to a harmless default (flags kept in memory, no motor, no sound).
  struct Services {
    /// Where the flags are kept; each change is written at once, so it survives a crash.
    engine::Preferences* preferences = nullptr;
    /// The save file's copy of the flags: kept equal to the preferences on every change, and
    /// read by ApplySaved when the preferences have no flags yet (a save from another device).
    SettingsData* savedData = nullptr;
    engine::Haptics* haptics = nullptr;
    /// Mutes (true) or unmutes every sound: the audio manager's Mute.
    std::function<void(bool muted)> muteAudio;
    /// Plays the menu click sound effect.
    std::function<void()> playMenuClick;
    /// The presets of a panel button and of a settings toggle; unset, the visual data's
    /// uiClickVib and menuSelectVib (and nothing before the game data is published).
    std::optional<engine::HapticPreset> uiClickVib;
    std::optional<engine::HapticPreset> menuSelectVib;
  };

  /// Replaces the services (boot, tests). Does not apply the flags: see ApplySaved.
  static void Configure(Services services);
  /// Drops the services when they keep their flags in `preferences`: whoever owns those (a game
  /// host) is going away, and the settings fall back to their defaults instead of reading it.
  static void Release(const engine::Preferences& preferences);

  static bool CanVibrate();
  static void SetCanVibrate(bool value);
  /// Setting it mutes or unmutes all audio at once.
  static bool CanSound();
  static void SetCanSound(bool value);
  /// Read by the sound-effect player before each effect.
  static bool CanSfx();
  static void SetCanSfx(bool value);
  static Data Current();
  /// Applies the saved flags once at boot: the AudioManager asks the flags before each sound,
  /// audio is muted when sound is off, and the icons are coloured.
  static void ApplySaved();

  /// Plays `preset` when vibration is on (`None` plays nothing).
  static void Vibrate(engine::HapticPreset preset);
  /// Plays an authored preset pair (its hapticAndroid member) when vibration is on.
  template <class PlatformVib>
    requires requires(const PlatformVib& vib) { vib.hapticAndroid; }
  static void Vibrate(const PlatformVib& vib) {
    Vibrate(static_cast<engine::HapticPreset>(vib.hapticAndroid));
  }

  // The panel (one per scene); the views are optional, so the model runs without a canvas.
  engine::Image* hapticIcon = nullptr;
  engine::Image* soundIcon = nullptr;
  engine::Image* sfxIcon = nullptr;
  /// The mask that folds the panel away, and the settings button's icon that spins.
  engine::RectTransform* settingsMask = nullptr;
  engine::RectTransform* settingsIconRect = nullptr;
  glm::vec4 enabledColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 disabledColor{0.45f, 0.45f, 0.45f, 1.0f};

  bool SettingsMasked() const { return _settingsMasked; }
  static constexpr glm::vec2 kMaskedSize{150.0f, 0.0f};
  static constexpr glm::vec2 kOpenSize{150.0f, 434.0f};
  /// The mask's size folded and open (a panel with labels beside its icons is wider).
  glm::vec2 maskedSize = kMaskedSize;
  glm::vec2 openSize = kOpenSize;
  static constexpr float kPanelAnimationSeconds = 0.35f;

  /// Bound to the three setting buttons: flips the flag, buzzes and clicks.
  void ToggleHaptic();
  void ToggleSound();
  void ToggleSfx();
  /// Bound to the settings button: opens or closes the panel.
  void ToggleSettingsMask();

  ~SettingsManager() override;

  /// The panel of the scene, or null.
  static SettingsManager* Instance();
  /// Colours each icon for its flag (every change of a flag does this).
  void ColourIcons();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void ClickFeedback(engine::HapticPreset preset);
  void AnimatePanel();

  bool _settingsMasked = true;
};
