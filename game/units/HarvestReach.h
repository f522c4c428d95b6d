#pragma once
// Shows where the hero's next swing lands: a ring on the ground around the node the hero is
// harvesting (the one its sensor chose and its tool can cut), hidden whenever it harvests nothing,
// so a player standing between a node and a building sees which of them the hero is working on.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class Player;
class Unit;

class HarvestReach : public engine::Component {
 public:
  /// Height of the ring over the node's foot, so it never sinks into the ground.
  static constexpr float kLift = 0.05f;
  /// How much wider than the node's footprint the ring is drawn.
  static constexpr float kMargin = 0.15f;

  /// A hidden ring on a new child of the hero's object, following `hero`.
  static HarvestReach& Create(engine::GameObject& heroObject, Player& hero);

  /// The ring (shown while the hero harvests).
  engine::PartHandle<engine::GameObject> ring;
  engine::Handle<Player> hero;

  /// The node the ring marks now, or none.
  Unit* Marked() const { return marked_.Get(); }
  /// The node the hero's swing lands on: its current interaction, when that is a node its tool
  /// can cut; none otherwise.
  static Unit* HarvestTarget(const Player& hero);

 protected:
  void LateUpdate() override;

 private:
  engine::Handle<Unit> marked_;
};
