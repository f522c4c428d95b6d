#pragma once
// The game-screen hub: the overlay canvas of the heads-up display, the two icon emitters and the
// flights that carry value with them, and the counters those flights land in (the hero's load, its
// keys and the gem balance). Built in code when it is added, so the headless game and the window
// fly the same icons; without a UI system (headless) nothing is drawn and every flight still moves
// and lands on the game's clock.

#include <vector>

#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"
#include "game/meta/IMetaCoinDisplay.h"
#include "game/ui/JoystickDisplay.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIEmitter.h"
#include "game/ui/UIWaypointAlpha.h"

class UIManager : public Singleton<UIManager>, public IMetaCoinDisplay {
 public:
  // One counter of the game screen: an icon (the end of the flights that fill it) and its number.
  struct Counter {
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> label;
    /// The number shown (kNone: nothing), so a frame that changes nothing formats nothing.
    static constexpr long long kNone = -1;
    long long shown = kNone - 1;
  };

  /// The heads-up display's canvas, and the canvas above the menus the meta emitter flies on.
  engine::Handle<engine::Canvas> gameCanvas;
  engine::Handle<engine::Canvas> menuCanvas;
  /// The game screen's buttons and panels, above the counters; unlike the counters it catches the
  /// taps that land on its buttons.
  engine::Handle<engine::Canvas> panelCanvas;
  /// The settings button and the toggles it unfolds.
  engine::Handle<SettingsPanel> settingsPanel;
  engine::Handle<UIEmitter> iconEmitter;
  engine::Handle<UIEmitter> metaEmitter;
  /// Published as the world's flights (IResourceFlights::THIS) while it exists.
  engine::Handle<ResourceFlights> flights;

  /// The screen markers that point at units (a full worker, a full farm) stand on this, under the
  /// counters.
  engine::Handle<engine::RectTransform> waypointCanvas;
  /// The marker of the house's room, and one for each outpost of the world, by its index in the
  /// world's outpost list (made as the outposts ask for them); hidden until a zone points them.
  engine::Handle<UIWaypointAlpha> houseWaypoint;
  std::vector<engine::Handle<UIWaypointAlpha>> outpostWaypoints;

  /// The on-screen stick, drawn while a finger steers.
  engine::Handle<JoystickDisplay> joystick;
  /// The hero's load, its keys, the gem balance.
  Counter resourceCounter;
  Counter keyCounter;
  Counter metaCounter;

  /// The marker of the outpost at `index` of the world's outpost list; none for a negative index.
  UIWaypointAlpha* OutpostWaypoint(int index);
  /// The places that take resources call the player back (the hero has nothing to give them).
  void PunchFillableWaypoints();
  /// The outposts call the player back (the hero has no key to give).
  void PunchOutpostWaypoints();
  /// Before a world is torn down: no marker outlives the units it points at.
  void OnPreLevelLoad();

  /// Shows the saved gem balance on the bag; `punchBag` punches its icon.
  void UpdateMetaBar(bool immediate, bool punchBag);

  // IMetaCoinDisplay
  void RefreshMetaCoins(int metaCoins, bool animated) override;
  void PunchBag() override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  /// Punches every outpost marker that is pointing at its outpost.
  void PunchOutposts(float amount);
  void BuildCanvases();
  void SetHooks();
  /// The sprites of the current age's resource, gems and keys, from the UI system's icons.
  void ApplySprites();
  /// Reads the hero and the current age into the resource and key counters.
  void RefreshWorldCounters();
  void RefreshKeys();

  int spritesLevel_ = 0;  // the age whose resource sprite is shown; 0 = none yet
};
