/*
 * Builds the settings view out of child objects, then keeps it attached to whichever
 * SettingsManager currently exists. Build creates the tree and wires the buttons; Start fetches
 * the sprites and makes the first binding. Presses go to the manager looked up at that moment, and
 * nothing here changes a flag itself. LateUpdate compares the current manager with the bound one,
 * rebinds on a difference, and then brings the strokes into line with the flags. Because the
 * manager receives raw pointers to this view's pieces, Unbind has to withdraw them before the view
 * goes.
 */
#include "game/ui/SettingsPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/UiBuild.h"

namespace {

// Canvas units of the portrait layout: the button in the top-right corner, level with the first
// counter on the left, and the panel unfolding beneath it.
constexpr float kMargin = 28.0f;
constexpr float kTop = 140.0f;
constexpr float kButtonSide = 120.0f;
constexpr float kPanelGap = 16.0f;
constexpr float kPanelWidth = 480.0f;
constexpr float kRowHeight = 130.0f;
constexpr float kRowStep = 142.0f;
constexpr float kRowInset = 16.0f;
constexpr float kIconSide = 112.0f;
constexpr float kLabelSize = 38.0f;
constexpr int kRows = 3;
// Two steps separate three rows, so the height is both insets, the steps and one full row: 32 +
// 284 + 130 = 446.
constexpr float kPanelHeight = kRowInset * 2.0f + kRowStep * (kRows - 1) + kRowHeight;

constexpr glm::vec4 kButtonColour{0.08f, 0.06f, 0.1f, 0.6f};
constexpr glm::vec4 kPanelColour{0.08f, 0.06f, 0.1f, 0.78f};
constexpr glm::vec4 kRowColour{1.0f, 1.0f, 1.0f, 0.08f};
constexpr glm::vec4 kIconBackColour{1.0f, 1.0f, 1.0f, 0.14f};
constexpr glm::vec4 kStrikeColour{0.9f, 0.22f, 0.21f, 1.0f};
constexpr glm::vec4 kLabelColour{1.0f, 0.97f, 0.9f, 1.0f};

// Pictures inside a button ignore raycasts, so a tap on the icon reaches the button's own
// background.
engine::Image& IconImage(engine::GameObject& object) {
  engine::Image& image = object.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  return image;
}

// Builds one row and returns handles to its parts. The sprite name is kept as a bare pointer and
// read later by ApplySprites, so it must outlive the panel; string literals do.
SettingsPanel::Toggle MakeToggle(engine::GameObject& panel, const char* name, int row, const char* sprite,
                                 const char* textKey) {
  engine::GameObject& rowObject = UiChild(panel, name);
  // Stretched across the panel less an inset on either side (480 - 32 = 448 wide) and hung from
  // the top. Row 2 starts at 16 + 2 * 142 = 300 and ends at 430, leaving the same 16 beneath it.
  rowObject.GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                                         {0.0f, -(kRowInset + kRowStep * row)},
                                                         {-kRowInset * 2.0f, kRowHeight});
  UiPanel(rowObject, kRowColour, 20);
  engine::Button& button = rowObject.AddComponent<engine::Button>();

  engine::GameObject& back = UiChild(rowObject, "IconBack");
  back.GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f},
                                                    {kIconSide, kIconSide});
  engine::Image& disc = back.AddComponent<engine::Image>();
  disc.SetSprite(engine::Sprite::Disc(32));
  disc.SetColor(kIconBackColour);
  disc.SetRaycastTarget(false);
  engine::GameObject& iconObject = UiChild(back, "Icon");
  iconObject.GetComponent<engine::RectTransform>()->Stretch(16.0f);
  engine::Image& icon = IconImage(iconObject);

  // A red stroke across the icon while the setting is off.
  engine::GameObject& strikeObject = UiChild(back, "Off");
  strikeObject.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                            {kIconSide * 0.95f, 10.0f});
  // The bar is laid flat and then turned, giving a diagonal about 106 units long.
  strikeObject.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
  engine::Image& strike = strikeObject.AddComponent<engine::Image>();
  strike.SetColor(kStrikeColour);
  strike.SetRaycastTarget(false);
  // Starts hidden; ShowFlags reveals it if the flag turns out to be off.
  strikeObject.SetActive(false);

  engine::GameObject& labelObject = UiChild(rowObject, "Label");
  // The width given up is 24 + 112 + 24 = 160, so in a 448-wide row the label spans 24 to 312,
  // while the icon's disc begins at 328.
  labelObject.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {24.0f, 0.0f},
                                                           {-(24.0f + kIconSide + 24.0f), 0.0f});
  engine::Text& label = UiLabel(labelObject, kLabelSize, engine::TextAnchor::MiddleLeft, kLabelColour);
  label.SetText(LocalizationLanguage::THIS().GetText(textKey));

  SettingsPanel::Toggle toggle;
  toggle.button = &button;
  toggle.icon = &icon;
  toggle.strike = &strike;
  toggle.label = &label;
  toggle.sprite = sprite;
  return toggle;
}

}  // namespace

SettingsPanel& SettingsPanel::Build(engine::GameObject& parent) {
  engine::GameObject& root = UiChild(parent, "Settings");
  root.GetComponent<engine::RectTransform>()->Stretch();

  engine::GameObject& buttonObject = UiChild(root, "SettingsButton");
  buttonObject.GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                                            {-kMargin, -kTop}, {kButtonSide, kButtonSide});
  engine::Image& buttonBack = buttonObject.AddComponent<engine::Image>();
  buttonBack.SetSprite(engine::Sprite::Disc(48));
  buttonBack.SetColor(kButtonColour);
  engine::Button& button = buttonObject.AddComponent<engine::Button>();
  engine::GameObject& gear = UiChild(buttonObject, "Icon");
  gear.GetComponent<engine::RectTransform>()->Stretch(18.0f);
  IconImage(gear);

  engine::GameObject& maskObject = UiChild(root, "Mask");
  // The top edge is fixed at 140 + 120 + 16 = 276 below the parent's top. With the pivot on that
  // edge, a growing height extends the panel downwards only. It begins folded at zero height, and
  // Bind sets the size that matches the manager's state.
  maskObject.GetComponent<engine::RectTransform>()->Place(
      {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -(kTop + kButtonSide + kPanelGap)}, {kPanelWidth, 0.0f});
  maskObject.AddComponent<engine::RectMask>();
  // Its background is the panel itself, so a folded panel (no height) shows nothing.
  UiPanel(maskObject, kPanelColour);

  SettingsPanel& panel = root.AddComponent<SettingsPanel>();
  panel.settingsButton = &button;
  panel.buttonIcon = gear.GetComponent<engine::RectTransform>();
  panel.mask = maskObject.GetComponent<engine::RectTransform>();
  panel.sound = MakeToggle(maskObject, "Music", 0, "music", "yinyue");
  panel.sfx = MakeToggle(maskObject, "Effects", 1, "effects", "yinxiao");
  panel.haptic = MakeToggle(maskObject, "Vibration", 2, "vibration", "zhendong");

  // Input goes to whichever manager is there when it is pressed.
  button.AddListener([] {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ToggleSettingsMask();
  });
  panel.sound.button->AddListener([] {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ToggleSound();
  });
  panel.sfx.button->AddListener([] {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ToggleSfx();
  });
  panel.haptic.button->AddListener([] {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ToggleHaptic();
  });
  return panel;
}

void SettingsPanel::Start() {
  ApplySprites();
  if (SettingsManager* settings = SettingsManager::Instance()) Bind(*settings);
  ShowFlags();
}

// Without an interface system, or for an icon it doesn't know, the image is simply left as it was.
void SettingsPanel::ApplySprites() {
  // The window's interface system (and its icons) joins the scene after the game screen is built.
  const engine::UiSystem* ui = GetScene().GetSystem<engine::UiSystem>();
  if (!ui) return;
  const auto apply = [ui](engine::Image* image, const char* name) {
    if (const engine::Sprite* sprite = ui->FindIcon(name); image && sprite) image->SetSprite(*sprite);
  };
  if (engine::RectTransform* gear = buttonIcon.Get()) apply(gear->Owner().GetComponent<engine::Image>(), "settings");
  for (Toggle* toggle : {&sound, &sfx, &haptic}) apply(toggle->icon.Get(), toggle->sprite);
}

// Hands over raw pointers, so each call needs a matching Unbind before these objects are
// destroyed.
void SettingsPanel::Bind(SettingsManager& settings) {
  bound_ = &settings;
  settings.soundIcon = sound.icon.Get();
  settings.sfxIcon = sfx.icon.Get();
  settings.hapticIcon = haptic.icon.Get();
  settings.settingsMask = mask.Get();
  settings.settingsIconRect = buttonIcon.Get();
  // Replaces the manager's narrower default sizes, since these rows carry labels. Both sizes share
  // one width, so folding changes only the height.
  settings.openSize = {kPanelWidth, kPanelHeight};
  settings.maskedSize = {kPanelWidth, 0.0f};
  // Snaps to the current state without animation, so a panel bound to an already open manager
  // appears open.
  if (engine::RectTransform* rect = mask.Get()) rect->SetSizeDelta(settings.SettingsMasked() ? settings.maskedSize : settings.openSize);
  // Comes after the icon pointers are set, because the manager colours through them.
  settings.ColourIcons();
}

// Safe to call repeatedly: the binding is cleared first, and a second call finds nothing to do.
// The old pointer is compared with the live instance before it is dereferenced, since its manager
// may already be destroyed.
void SettingsPanel::Unbind() {
  SettingsManager* settings = bound_;
  bound_ = nullptr;
  // Only a manager that still exists and still holds this view's pieces lets go of them.
  if (!settings || settings != SettingsManager::Instance()) return;
  // Each pointer is cleared only if it is still ours, so another panel that has bound itself to
  // the same manager keeps its own pieces.
  if (settings->soundIcon == sound.icon.Get()) settings->soundIcon = nullptr;
  if (settings->sfxIcon == sfx.icon.Get()) settings->sfxIcon = nullptr;
  if (settings->hapticIcon == haptic.icon.Get()) settings->hapticIcon = nullptr;
  if (settings->settingsMask == mask.Get()) settings->settingsMask = nullptr;
  if (settings->settingsIconRect == buttonIcon.Get()) settings->settingsIconRect = nullptr;
}

bool SettingsPanel::IsOpen() const {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings && !settings->SettingsMasked();
}

void SettingsPanel::LateUpdate() {
  // Covers a manager that appears after Start, is replaced or disappears. In the last case the
  // current pointer is null, so Unbind just forgets the old one and no new binding is made.
  if (SettingsManager* settings = SettingsManager::Instance(); settings != bound_) {
    Unbind();
    if (settings) Bind(*settings);
  }
  ShowFlags();
}

void SettingsPanel::ShowFlags() {
  const std::pair<Toggle*, bool> rows[] = {
      {&sound, SettingsManager::CanSound()}, {&sfx, SettingsManager::CanSfx()}, {&haptic, SettingsManager::CanVibrate()}};
  // A stroke should be active exactly when its flag is off, so equality means it is out of date.
  // With the flag off and the stroke hidden, both are false and the stroke is switched on; once
  // they differ, SetActive is not called again.
  for (const auto& [toggle, on] : rows)
    if (engine::Image* strike = toggle->strike.Get(); strike && strike->Owner().ActiveSelf() == on)
      strike->Owner().SetActive(!on);
}

// Returns true only when it folded the panel; a folded panel leaves the key to others. IsOpen has
// already established that an instance exists, so the call through it needs no null check.
bool SettingsPanel::OnBackKey() {
  if (!IsOpen()) return false;
  SettingsManager::Instance()->ToggleSettingsMask();
  return true;
}

// The manager can outlive this view and would otherwise keep pointers to its destroyed pieces.
void SettingsPanel::OnDestroy() { Unbind(); }
