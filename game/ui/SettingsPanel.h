#pragma once
// The settings on the game screen: a button in the top-right corner that unfolds, beneath it, a
// panel of the three toggles (music, sound effects, vibration). It is the view of SettingsManager:
// its buttons forward to the manager's toggles, the manager colours the icons and folds the panel
// (the references it is handed), and after every frame the view shows the flags as the manager
// holds them (an icon struck through for a setting that is off).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class SettingsManager;

class SettingsPanel : public engine::Component {
 public:
  // One row of the panel: the whole row is the button; its icon, the stroke over the icon shown
  // while the setting is off, and the setting's name.
  struct Toggle {
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Image> strike;
    engine::Handle<engine::Text> label;
    /// The UI system's icon drawn on it.
    const char* sprite = "";
  };

  engine::Handle<engine::Button> settingsButton;
  engine::Handle<engine::RectTransform> buttonIcon;
  engine::Handle<engine::RectTransform> mask;
  Toggle sound;
  Toggle sfx;
  Toggle haptic;

  /// Builds the button and its panel under `parent` (a rectangle inside the safe area, on a canvas
  /// whose taps are caught). The icons come from the UI system's sprites when it starts.
  static SettingsPanel& Build(engine::GameObject& parent);

  /// Unfolded, as the manager says (folded without a manager).
  bool IsOpen() const;

 protected:
  void Start() override;
  void LateUpdate() override;
  /// An unfolded panel folds on Back, before anything else hears the key.
  bool OnBackKey() override;
  void OnDestroy() override;

 private:
  /// Hands the manager the icons, the mask and the button's icon it colours and animates.
  void Bind(SettingsManager& settings);
  void ApplySprites();
  void Unbind();
  void ShowFlags();

  SettingsManager* bound_ = nullptr;
};
