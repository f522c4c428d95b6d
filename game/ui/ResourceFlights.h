#pragma once
// The icon flights that carry value: resources flying from a point to a unit, gems flying to the
// bag, keys flying to the key counter and to the lock they open. Each picks its emitter, its two
// ends, its motion profile and sprite, and what every landing icon does; the emitters move the
// icons. Published as IResourceFlights::THIS while it exists, so the world's transactions fly too.
//
// A unit is paid only while it stands for the record the flight was sent to: a unit despawned and
// not yet handed out again still receives, one handed out again or bound to another record never
// does.
// Everything in the air lands at once when the game pauses, before every save and before a world
// is torn down (SettleAll), so closing the game loses nothing.
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MotionData.h"
#include "game/ui/UIEmitter.h"
#include "game/world/IResourceFlights.h"

class Unit;

class ResourceFlights : public engine::Component, public IResourceFlights {
 public:
  using Cam = UIEmitter::Cam;

  engine::Handle<UIEmitter> iconEmitter;
  /// Flights to the secondary gem display (menus); falls back to the icon emitter when unset.
  engine::Handle<UIEmitter> metaEmitter;

  std::shared_ptr<const MotionData> fragmentMotionData = std::make_shared<MotionData>();
  std::shared_ptr<const MotionData> pickableMotionData = std::make_shared<MotionData>();
  std::shared_ptr<const MotionData> motionDataGiveUpResource = std::make_shared<MotionData>();
  std::shared_ptr<const MotionData> motionDataXpShop = std::make_shared<MotionData>();
  std::shared_ptr<const MotionData> motionDataKeyCollect = std::make_shared<MotionData>();
  std::shared_ptr<const MotionData> motionDataKeyDeploy = std::make_shared<MotionData>();

  /// The gem bag's value display and the secondary (menu) gem display: the ends of gem flights.
  engine::Handle<engine::GameObject> valueDisplayMetaTarget;
  engine::Handle<engine::GameObject> secondaryValueDisplayTarget;
  /// The key counter's icon: the end of key collections.
  engine::Handle<engine::GameObject> keyIconTarget;
  /// The sprites of gems and keys (the visual data's), and of the current age's resource.
  engine::Sprite metaIcon;
  engine::Sprite keySprite;
  engine::Sprite resourceIcon;

  /// Credits landing gems to the balance (and the gem mission when `bagTarget`); set by the meta
  /// layer. Without it gems are counted nowhere, which is logged once per flight.
  std::function<void(int value, bool bagTarget)> onMetaCoinArrive;
  /// Refreshes the chest offers after gems reach the secondary display.
  std::function<void()> onRefreshChests;
  /// Shows the hero's new key count as each key lands.
  std::function<void()> onKeyArrive;

  void CollectFromFragment(const glm::vec3& worldStartPosition, Unit& collectorUnit, int count, int totalValue,
                           const engine::Sprite* spriteOverride = nullptr);
  void CollectFromPickable(const glm::vec3& worldStartPosition, Unit& collectorUnit, int count, int totalValue,
                           const engine::Sprite* spriteOverride = nullptr);
  /// `worldStartPosition` is seen through `cam`; the collector is paid as a rewarded gain.
  void CollectRvResource(Cam cam, const glm::vec3& worldStartPosition, Unit& collectorUnit, int count,
                         int totalValue, const engine::Sprite* spriteOverride = nullptr);
  /// `onArrive` gets each icon's share and keeps its own guards (it is called whatever became of
  /// the target).
  void GiveUpResource(const glm::vec3& worldStartPosition, Unit& targetUnit, int count, int totalValue,
                      Arrival onArrive, const engine::Sprite* spriteOverride);
  /// Gems to the bag (`bagTarget`, scaled time) or to the secondary display (meta emitter,
  /// unscaled). `onCompleteAll` runs once the emitter has nothing left in the air.
  void CollectMeta(const glm::vec3& worldStartPosition, int count, int totalValue, Cam startCam,
                   std::shared_ptr<const MotionData> motionData, bool bagTarget, std::function<void()> onCompleteAll);
  /// Keys from a screen point to the key counter; `onComplete` runs as each key lands.
  void CollectKey(const glm::vec3& worldStartPosition, int count, int totalValue, std::function<void()> onComplete);
  /// Keys from a screen point to `target` in the world; `onComplete` runs as each key lands and
  /// `onAllLanded` once, when the last of them has (however many icons carried them).
  void DeployKey(const glm::vec3& worldStartPosition, engine::GameObject& target, int count, int totalValue,
                 std::function<void()> onComplete, std::function<void()> onAllLanded = nullptr);

  // IResourceFlights
  void GiveUpResource(const glm::vec3& from, Unit& receiver, int total, int icons, Arrival onArrive) override;
  void SettleAll() override;

  /// Value carried by both emitters' icons in flight.
  long long ValueInFlight() const;
  /// Keys flying to the key counter: already counted in the hero's record, not yet shown.
  int KeysInFlight() const { return keysInFlight_; }

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  UIEmitter* Icon() const { return iconEmitter.Get(); }
  UIEmitter* Meta() const;
  /// Flies from a point to a unit; lands at once when there is no emitter.
  void ToUnit(TargetSettings from, Unit& unit, int count, int totalValue, std::shared_ptr<const MotionData> motion,
              Arrival onArrive, const engine::Sprite* sprite);

  int keysInFlight_ = 0;
};
