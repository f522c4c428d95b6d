/*
 * Keeps the player's haptics, music and sound-effect switches and animates the panel that shows
 * them. The preferences are what the getters read; each change is written there, mirrored into the
 * save record and shown on the current panel's icons. The static methods share one state holding
 * the configured services, their fallbacks and that panel, so they work without a panel.
 * ApplySaved works on the services configured at that moment, so Configure has to come first.
 */
#include "game/ui/SettingsManager.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/SFX.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"

namespace {

// These strings identify the stored choices. Renaming one abandons the value stored under the old
// name, and Read then reports the switch as on until something is written.
constexpr const char* kCanVibrate = "Settings_canVibrate";
constexpr const char* kCanSound = "Settings_canSound";
constexpr const char* kCanSfx = "Settings_canSfx";

struct SettingsState {
  SettingsManager::Services services;
  // Stand in while no preferences or haptics are configured: choices then last as long as the
  // process, and vibration does nothing.
  engine::MemoryPreferences memoryPreferences;
  engine::NullHaptics nullHaptics;
  SettingsManager* instance = nullptr;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

engine::Preferences& Preferences() {
  SettingsState& state = State();
  return state.services.preferences ? *state.services.preferences : state.memoryPreferences;
}

// Without an override, sound goes through the scene's audio manager (when there is one).
void MuteAudio(bool muted) {
  if (const auto& mute = State().services.muteAudio) {
    mute(muted);
  } else if (AudioManager* audio = AudioManager::THIS) {
    audio->Mute(muted);
  }
}

void PlayMenuClick() {
  if (const auto& click = State().services.playMenuClick) {
    click();
  } else if (AudioManager* audio = AudioManager::THIS) {
    audio->PlayOneShot(SFX::MenuClick);
  }
}

engine::HapticPreset UiClickVib() {
  // An override wins over the visual data. With neither, the result is None, which Vibrate
  // ignores.
  if (const auto& preset = State().services.uiClickVib) return *preset;
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->vib.uiClickVib.hapticAndroid : engine::HapticPreset::None;
}

engine::HapticPreset MenuSelectVib() {
  if (const auto& preset = State().services.menuSelectVib) return *preset;
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->vib.menuSelectVib.hapticAndroid : engine::HapticPreset::None;
}

// A missing key reads as 1, so each switch is on until the player or the save record says
// otherwise.
bool Read(const char* key) { return Preferences().GetInt(key, 1) != 0; }

// Each flag: its preference key and its field in the save record.
struct Flag {
  const char* key;
  // A pointer to member, so Mirror, Store and ApplySaved can handle all three switches with the
  // same code.
  bool SettingsData::*field;
};

constexpr Flag kVibrate{kCanVibrate, &SettingsData::canVibrate};
constexpr Flag kSound{kCanSound, &SettingsData::canSound};
constexpr Flag kSfx{kCanSfx, &SettingsData::canSfx};

void Mirror(const Flag& flag, bool value) {
  if (SettingsData* saved = State().services.savedData) saved->*flag.field = value;
}

void Store(const Flag& flag, bool value) {
  // Must be written before the panel is coloured, because ColourIcons reads the switches back from
  // the preferences.
  Preferences().SetInt(flag.key, value ? 1 : 0);
  Mirror(flag, value);
  if (SettingsManager* panel = State().instance) panel->ColourIcons();
}

}  // namespace

void SettingsManager::Configure(Services services) { State().services = std::move(services); }

void SettingsManager::Release(const engine::Preferences& preferences) {
  // Only the owner of the preferences in use can release them, so a late release by an earlier
  // owner leaves newer services in place. A match resets all the services, not just the
  // preferences.
  if (State().services.preferences == &preferences) State().services = {};
}

bool SettingsManager::CanVibrate() { return Read(kCanVibrate); }
void SettingsManager::SetCanVibrate(bool value) { Store(kVibrate, value); }

bool SettingsManager::CanSound() { return Read(kCanSound); }
void SettingsManager::SetCanSound(bool value) {
  Store(kSound, value);
  MuteAudio(!value);
}

bool SettingsManager::CanSfx() { return Read(kCanSfx); }
void SettingsManager::SetCanSfx(bool value) { Store(kSfx, value); }

SettingsManager::Data SettingsManager::Current() { return {CanVibrate(), CanSound(), CanSfx()}; }

void SettingsManager::ApplySaved() {
  engine::Preferences& preferences = Preferences();
  for (const Flag& flag : {kVibrate, kSound, kSfx}) {
    SettingsData* saved = State().services.savedData;
    // The save record only fills in a missing preference; otherwise the preference wins. With no
    // key and a saved false, 0 is stored and the switch is off. With a stored 1 and a saved false,
    // Mirror turns the saved field to true.
    if (saved && !preferences.HasKey(flag.key)) preferences.SetInt(flag.key, saved->*flag.field ? 1 : 0);
    Mirror(flag, Read(flag.key));
  }
  if (AudioManager* audio = AudioManager::THIS) {
    // The sound-effect player and the music ask the flags before every sound.
    audio->canSfx = &SettingsManager::CanSfx;
    audio->canSound = &SettingsManager::CanSound;
  }
  // A loaded value has not passed through SetCanSound, so the mute state is brought into line
  // here.
  MuteAudio(!CanSound());
  if (SettingsManager* panel = Instance()) panel->ColourIcons();
}

void SettingsManager::Vibrate(engine::HapticPreset preset) {
  if (preset == engine::HapticPreset::None || !CanVibrate()) return;
  SettingsState& state = State();
  engine::Haptics& haptics = state.services.haptics ? *state.services.haptics : state.nullHaptics;
  haptics.Play(preset);
}

void SettingsManager::ClickFeedback(engine::HapticPreset preset) {
  Vibrate(preset);
  PlayMenuClick();
}

void SettingsManager::ToggleHaptic() {
  // The switch flips before the feedback, so turning haptics on is confirmed by a vibration and
  // turning them off gives just the click.
  SetCanVibrate(!CanVibrate());
  ClickFeedback(MenuSelectVib());
}

void SettingsManager::ToggleSound() {
  SetCanSound(!CanSound());
  ClickFeedback(MenuSelectVib());
}

void SettingsManager::ToggleSfx() {
  SetCanSfx(!CanSfx());
  ClickFeedback(MenuSelectVib());
}

void SettingsManager::ToggleSettingsMask() {
  // Flipped first, because AnimatePanel takes its direction and target size from the new value.
  _settingsMasked = !_settingsMasked;
  AnimatePanel();
  ClickFeedback(UiClickVib());
}

void SettingsManager::AnimatePanel() {
  engine::TweenManager& tweens = GetScene().Tweens();
  if (settingsMask) {
    engine::RectTransform* mask = settingsMask;
    // Stops a resize still running from an earlier toggle, so two tweens do not fight over the
    // size. SetTarget below is what lets this call find it; the new tween starts from the current
    // size.
    tweens.Kill(mask);
    tweens
        .To<glm::vec2>([mask] { return mask->SizeDelta(); }, [mask](glm::vec2 size) { mask->SetSizeDelta(size); },
                       _settingsMasked ? maskedSize : openSize, kPanelAnimationSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled()
        .SetTarget(mask);
  }
  if (settingsIconRect) {
    engine::Transform& icon = settingsIconRect->GetTransform();
    tweens.Kill(&icon);
    // A spin or punch cut short by the Kill leaves the icon turned or scaled, so both are reset
    // before the new tweens start.
    icon.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    icon.SetLocalScale(glm::vec3(1.0f));
    // A full turn about the screen axis: closing turns back, opening turns forward.
    tweens.LocalRotate(icon, {0.0f, 0.0f, _settingsMasked ? -360.0f : 360.0f}, kPanelAnimationSeconds,
                       engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled()
        .SetTarget(&icon);
    // Closing punches the scale outwards by 0.2, opening inwards by 0.2.
    tweens.PunchScale(icon, glm::vec3(_settingsMasked ? 0.2f : -0.2f), kPanelAnimationSeconds, 1, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetUnscaled()
        .SetTarget(&icon);
  }
}

SettingsManager* SettingsManager::Instance() { return State().instance; }

void SettingsManager::Awake() {
  State().instance = this;
  ColourIcons();
}

void SettingsManager::OnDestroy() {
  // Clears the pointer only if it is still this panel, so a newer panel stays registered and the
  // second call, from the destructor, does no harm.
  if (State().instance == this) State().instance = nullptr;
}

// Also here: a panel freed without its destroy hook must not be coloured later.
SettingsManager::~SettingsManager() { OnDestroy(); }

void SettingsManager::ColourIcons() {
  const std::pair<engine::Image*, bool> icons[] = {
      {hapticIcon, CanVibrate()}, {soundIcon, CanSound()}, {sfxIcon, CanSfx()}};
  for (const auto& [icon, on] : icons) {
    if (icon) icon->SetColor(on ? enabledColor : disabledColor);
  }
}
