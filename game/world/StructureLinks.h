#pragma once
// What the running game answers structures and zones today: an outpost's key goes through the
// hero's key transaction and flies to the key counter, the unit sensors drop a finished building,
// and the house's room and the outposts get their markers on the game screen. The rest
// (missions, the level panel, onboarding) keeps the defaults until those systems exist.
// Lives on the world's object and publishes itself as IStructureLinks while it exists.
#include "engine/Component.h"
#include "game/world/IStructureLinks.h"

class StructureLinks : public engine::Component, public IStructureLinks {
 public:
  /// The hero's key count goes up at once (its display and missions follow); the icon flies from
  /// where the player sees the outpost's bar and the counter shows the key as it lands.
  void RewardKey(Unit& outpost, glm::vec3 from) override;
  void WarnSensors(Unit& unit) override;
  /// The game screen's markers (none without a game screen).
  IUnitWaypoint* HouseWaypoint() override;
  IUnitWaypoint* OutpostWaypoint(int index) override;
  /// The interface's key icon (none headless).
  engine::Sprite KeySprite() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
