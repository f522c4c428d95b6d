#include "game/ui/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/meta/MetaManager.h"
#include "game/ui/JoystickDisplay.h"
#include "game/ui/SafeAreaContentsUI.h"
#include "game/ui/UiBuild.h"
#include "game/units/Player.h"
#include "game/world/World.h"

namespace {

// The heads-up display sits above the world's canvases; the meta emitter's canvas above the menus
// (gems fly to the shop and the bag over them), both under the loading screen.
constexpr int kWaypointCanvasOrder = 90;
constexpr int kGameCanvasOrder = 100;
constexpr int kPanelCanvasOrder = 150;
constexpr int kMenuCanvasOrder = 500;

// Counters down the top-left corner, in canvas units of the portrait reference layout.
constexpr float kCounterLeft = 28.0f;
constexpr float kCounterTop = 150.0f;
constexpr float kCounterStep = 84.0f;
constexpr glm::vec2 kCounterSize{240.0f, 76.0f};
// Each counter sits on a dark pill of its own, so what floats over the world behind it (bars and
// badges of units near the top of the screen) never mixes with its icon and number.
constexpr glm::vec4 kCounterPanel{0.07f, 0.07f, 0.11f, 0.95f};
constexpr float kIconSide = 68.0f;
constexpr float kIconInset = 8.0f;
constexpr float kLabelGap = 12.0f;
constexpr float kLabelSize = 46.0f;

// The looks of the house's and the outposts' markers: the house on a light disc, and the key an
// outpost rewards on a dark one (the worker's gold disc would swallow the gold key).
const UIWaypoint::Look kHouseLook{{1.0f, 0.95f, 0.84f, 1.0f}, "house"};
const UIWaypoint::Look kOutpostLook{{0.16f, 0.24f, 0.52f, 1.0f}, "key"};
// How hard the markers punch when they call the player back.
constexpr float kFillablePunch = 0.4f;
constexpr float kOutpostPunch = 1.25f;

// What a bag punch does to the gem icon.
constexpr float kPunch = 0.25f;
constexpr float kPunchSeconds = 0.35f;

// The part of a canvas clear of notches and rounded corners, where the game screen's displays
// are laid out: it follows every change of the safe area.
engine::GameObject& SafeAreaRoot(engine::GameObject& canvas) {
  engine::GameObject& area = UiChild(canvas, "SafeArea");
  area.GetComponent<engine::RectTransform>()->Stretch();
  area.AddComponent<SafeAreaContentsUI>();
  return area;
}

// An emitter over the whole canvas, so its pivot is the canvas centre its images are placed from.
UIEmitter& EmitterOn(engine::Canvas& canvas, const char* name) {
  engine::GameObject& object = UiChild(canvas.Owner(), name);
  object.GetComponent<engine::RectTransform>()->Stretch();
  UIEmitter& emitter = object.AddComponent<UIEmitter>();
  emitter.imageSettings.sprite = engine::Sprite::Disc(16);
  return emitter;
}

UIManager::Counter MakeCounter(engine::GameObject& parent, const char* name, int row) {
  engine::GameObject& root = UiChild(parent, name);
  root.GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                                                    {kCounterLeft, -(kCounterTop + kCounterStep * row)}, kCounterSize);
  engine::Image& panel = root.AddComponent<engine::Image>();
  panel.SetSprite(engine::Sprite::RoundedBox(36));
  panel.SetType(engine::Image::Type::Sliced);
  panel.SetColor(kCounterPanel);
  panel.SetRaycastTarget(false);
  engine::GameObject& icon = UiChild(root, "Icon");
  icon.GetComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {kIconInset, 0.0f},
                                                    {kIconSide, kIconSide});
  engine::Image& image = icon.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  engine::GameObject& label = UiChild(root, "Label");
  label.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f},
                                                     {kIconInset + kIconSide + kLabelGap, 0.0f},
                                                     {-(kIconInset + kIconSide + kLabelGap), 0.0f});
  engine::Text& text = label.AddComponent<engine::Text>();
  text.SetFontSize(kLabelSize);
  text.SetAlignment(engine::TextAnchor::MiddleLeft);
  text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text.SetOutline(true, {0.0f, 0.0f, 0.0f, 0.8f}, 3.0f);
  text.SetRaycastTarget(false);
  UIManager::Counter counter;
  counter.root = root.GetHandle();
  counter.icon = &image;
  counter.label = &text;
  return counter;
}

void Show(UIManager::Counter& counter, long long value) {
  if (value == counter.shown) return;
  if (engine::Text* label = counter.label.Get())
    label->SetText(value == UIManager::Counter::kNone ? std::string() : std::to_string(value));
  counter.shown = value;
}

SaveData* Saved() {
  SaveManagerCore* saves = SaveManagerCore::THIS;
  return saves && saves->SaveData ? saves->SaveData.get() : nullptr;
}

}  // namespace

void UIManager::Awake() {
  BuildCanvases();
  SetHooks();
}

void UIManager::BuildCanvases() {
  // Nothing on these canvases but icons and counters: taps pass through to the joystick.
  engine::Canvas& waypoints = UiScreenCanvas(Owner(), "WaypointCanvas", kWaypointCanvasOrder, false);
  waypointCanvas = waypoints.Rect();
  houseWaypoint = &UIWaypointAlpha::Build(waypoints.Owner().CreateChild("HouseWaypoint"), kHouseLook);
  engine::Canvas& game = UiScreenCanvas(Owner(), "GameCanvas", kGameCanvasOrder, false);
  engine::Canvas& menu = UiScreenCanvas(Owner(), "MetaCanvas", kMenuCanvasOrder, false);
  engine::Canvas& panels = UiScreenCanvas(Owner(), "PanelCanvas", kPanelCanvasOrder, true);
  gameCanvas = &game;
  menuCanvas = &menu;
  panelCanvas = &panels;
  engine::GameObject& hud = SafeAreaRoot(game.Owner());
  resourceCounter = MakeCounter(hud, "ResourceCounter", 0);
  keyCounter = MakeCounter(hud, "KeyCounter", 1);
  metaCounter = MakeCounter(hud, "MetaCounter", 2);
  settingsPanel = &SettingsPanel::Build(SafeAreaRoot(panels.Owner()));
  // The stick is drawn where the finger is, over the whole window (not inside the safe area).
  joystick = &JoystickDisplay::Build(game.Owner());
  // Created after the counters, so icons fly over them.
  UIEmitter& icons = EmitterOn(game, "IconEmitter");
  UIEmitter& meta = EmitterOn(menu, "MetaEmitter");
  iconEmitter = &icons;
  metaEmitter = &meta;

  ResourceFlights& published = UiChild(Owner(), "Flights").AddComponent<ResourceFlights>();
  published.iconEmitter = &icons;
  published.metaEmitter = &meta;
  if (engine::GameObject* target = metaCounter.icon ? &metaCounter.icon->Owner() : nullptr) {
    published.valueDisplayMetaTarget = target->GetHandle();
    published.secondaryValueDisplayTarget = target->GetHandle();
  }
  if (engine::Image* key = keyCounter.icon.Get()) published.keyIconTarget = key->Owner().GetHandle();
  flights = &published;
}

void UIManager::SetHooks() {
  ResourceFlights* published = flights.Get();
  if (!published) return;
  const engine::Handle<UIManager> self(this);
  // Gems are credited as each one lands, so the balance and the bag count up together.
  published->onMetaCoinArrive = [](int value, bool bagTarget) {
    if (MetaGlobalPlayerData* meta = MetaGlobalPlayerData::Current())
      meta->AddMetaCoin(value, bagTarget);
    else
      engine::Log::Error("UIManager: a gem landed with no save loaded; it is not counted");
  };
  published->onKeyArrive = [self] {
    if (Player* hero = World::Hero()) hero->UpdateKeyDisplay();
    if (UIManager* ui = self.Get()) ui->RefreshKeys();
  };
}

void UIManager::Start() {
  // Icons may be in the air at any moment, menus included: their pool stays loaded across worlds
  // instead of being released and loaded again (asynchronously) on every world switch.
  if (PoolManager* pools = PoolManager::THIS) {
    const auto index = static_cast<std::size_t>(Pool::Image);
    if (index < pools->poolDatas.size()) pools->poolDatas[index].lateLoad = false;
  }
  if (MetaManager* meta = MetaManager::THIS) meta->coinDisplay = this;
  UpdateMetaBar(true, false);
  RefreshWorldCounters();
}

void UIManager::OnDestroy() {
  if (MetaManager* meta = MetaManager::THIS; meta && meta->coinDisplay == this) meta->coinDisplay = nullptr;
}

void UIManager::LateUpdate() {
  // The counters read the model: the hero's load changes as resource icons land on it.
  RefreshWorldCounters();
}

void UIManager::ApplySprites() {
  const SaveData* save = Saved();
  const int level = save ? save->level : 1;
  if (level == spritesLevel_) return;
  const engine::UiSystem* ui = GetScene().GetSystem<engine::UiSystem>();
  if (!ui) return;  // headless: nothing is drawn
  spritesLevel_ = level;
  const engine::Sprite* resource = ui->FindIcon("resource" + std::to_string(level));
  const engine::Sprite* gem = ui->FindIcon("gem");
  const engine::Sprite* key = ui->FindIcon("key");
  if (ResourceFlights* published = flights.Get()) {
    published->resourceIcon = resource ? *resource : engine::Sprite{};
    if (gem) published->metaIcon = *gem;
    if (key) published->keySprite = *key;
  }
  if (engine::Image* icon = resourceCounter.icon.Get(); icon && resource) icon->SetSprite(*resource);
  if (engine::Image* icon = metaCounter.icon.Get(); icon && gem) icon->SetSprite(*gem);
  if (engine::Image* icon = keyCounter.icon.Get(); icon && key) icon->SetSprite(*key);
}

void UIManager::RefreshWorldCounters() {
  ApplySprites();
  // The load alone: the capacity is the hero's own bar, and reading it needs the age's tables.
  const Unit* hero = World::THIS ? World::THIS->player.Get() : nullptr;
  Show(resourceCounter, hero ? hero->LoadedCapacity() : UIManager::Counter::kNone);
  RefreshKeys();
}

void UIManager::RefreshKeys() {
  const Player* hero = World::Hero();
  const PlayerData* data = hero ? hero->PublicData() : nullptr;
  // Keys are the hero's as soon as they are collected; the counter catches up as each one lands.
  const int inFlight = flights ? flights->KeysInFlight() : 0;
  Show(keyCounter, std::max(0, (data ? data->key : 0) - inFlight));
}

UIWaypointAlpha* UIManager::OutpostWaypoint(int index) {
  engine::RectTransform* canvas = waypointCanvas.Get();
  if (index < 0 || !canvas) return nullptr;
  while (static_cast<int>(outpostWaypoints.size()) <= index) {
    const std::string name = "OutpostWaypoint" + std::to_string(outpostWaypoints.size());
    outpostWaypoints.emplace_back(&UIWaypointAlpha::Build(canvas->Owner().CreateChild(name), kOutpostLook));
  }
  return outpostWaypoints[static_cast<std::size_t>(index)].Get();
}

void UIManager::PunchFillableWaypoints() {
  if (UIWaypointAlpha* house = houseWaypoint.Get(); house && house->Pointing()) house->Punch(kFillablePunch, 1);
  PunchOutposts(kFillablePunch);
}

void UIManager::PunchOutpostWaypoints() { PunchOutposts(kOutpostPunch); }

void UIManager::PunchOutposts(float amount) {
  for (const auto& handle : outpostWaypoints)
    if (UIWaypointAlpha* outpost = handle.Get(); outpost && outpost->Pointing()) outpost->Punch(amount, 1);
}

void UIManager::OnPreLevelLoad() {
  if (UIWaypointAlpha* house = houseWaypoint.Get()) house->Hide();
  for (const auto& handle : outpostWaypoints)
    if (UIWaypointAlpha* outpost = handle.Get()) outpost->Hide();
}

void UIManager::UpdateMetaBar(bool immediate, bool punchBag) {
  const SaveData* save = Saved();
  const MetaGlobalPlayerData* meta = save ? save->globalPlayerData.get() : nullptr;
  RefreshMetaCoins(meta ? meta->metaCoins : 0, !immediate);
  if (punchBag) PunchBag();
}

void UIManager::RefreshMetaCoins(int metaCoins, bool animated) {
  (void)animated;  // the number changes with every landing gem, which already reads as a count-up
  Show(metaCounter, metaCoins);
}

void UIManager::PunchBag() {
  engine::Image* icon = metaCounter.icon.Get();
  if (!icon) return;
  engine::TweenManager& tweens = GetScene().Tweens();
  // A punch in progress ends where it started, so punches in a row never grow the icon.
  tweens.Kill(engine::TweenTarget(&icon->GetTransform()), true);
  tweens.PunchScale(icon->GetTransform(), glm::vec3(kPunch, kPunch, 0.0f), kPunchSeconds).SetUpdate(
      engine::UpdateLoop::Normal, true);
}
