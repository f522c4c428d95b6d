#pragma once
// A short-lived chunk thrown out of a broken resource or a hit character: it flies on its own
// ballistic arc (the physics of the world is flat), and a moment later turns into an icon flight
// that pays its value to its receiver (resource fragments) or to the gem balance (meta fragments).
// The value is handed over only while the receiver is still in play and bound to the record it had
// when the fragment was thrown, so a despawned or re-bound receiver is never paid by an old
// fragment. A fragment still in the air when the game pauses, saves, or its object goes away pays
// at once, so no value is ever lost.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/pool/CancelAction.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Layer.h"
#include "engine/physics/BallisticBody.h"
#include "game/units/FragmentType.h"

class Unit;

class Fragment : public engine::Component {
 public:
  /// The layer of fragments; only fragments on it show their ground shadow.
  static constexpr int kLayer = LayerIndex(Layer::Fragment);
  /// Gravity of the throw, units per second squared.
  static constexpr float kGravity = 25.0f;
  /// Share of the downward speed a bounce keeps, and the ground-plane speed lost per second
  /// on the ground.
  static constexpr float kBounce = 0.35f;
  static constexpr float kGroundFriction = 24.0f;

  /// The ground shadow (authored on the template).
  engine::PartHandle<engine::GameObject> blob;
  /// Carries the throw: gravity, bounces on the ground and rest (authored on the template).
  engine::PartHandle<engine::BallisticBody> body;
  /// The spawned model of the fragment type, or none while it loads.
  engine::Handle<engine::GameObject> model;
  /// What the fragment pays when it is collected; 0 for a purely visual burst.
  int Value = 0;

  /// Throws the fragment from `position`; after 1 s (meta) or 0.6 … 0.85 s (others) it is
  /// collected. `target` may be none (meta fragments pay the gem balance).
  void Throw(FragmentType fragmentType, Unit* target, int layer, const glm::vec3& position,
             const glm::vec3& velocity, const glm::vec3& angularVelocity);
  /// Shrinks, hands its value over and goes back to its pool.
  void Collect();
  /// Hands the value over now (its flight lands at once too) and returns to the pool. Nothing
  /// for a fragment that was already paid.
  void Settle();
  /// The model and its first child take `layer`.
  void SetLayer(int layer);
  void CancelAsyncSpawn();
  /// Back to the pool: the model returns to its own pool, any pending spawn is cancelled.
  void OnDespawn();
  /// Settle on every fragment still in the air (before a world is torn down).
  static void SettleAll();
  /// Adds `value` gems to the saved balance at once (no flights to carry them).
  static void CreditMetaNow(int value);

  FragmentType GetFragmentType() const { return fragmentType_; }
  /// True from Throw until the value was handed over.
  bool InFlight() const { return inFlight_; }
  /// The receiver, when it still stands for the record it had at the throw.
  Unit* Target() const;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

 private:
  /// Starts the icon flight of the value (once) and forgets the receiver.
  void HandOver();
  /// Puts the ground shadow on the ground under `position` (the fragment's, ground height `ground`).
  void FollowGround(const glm::vec3& position, float ground);

  FragmentType fragmentType_ = FragmentType::FragmentMeta;
  engine::Handle<Unit> target_;
  std::uint64_t targetSerial_ = 0;
  int layer_ = kLayer;
  /// The model's spin in the air (the fragment itself is never turned, so its shadow stays flat).
  glm::vec3 angularVelocity_{0.0f};
  bool inFlight_ = false;
  engine::CancelAction onCancelAsyncSpawn_;
  engine::TweenHandle collectTimer_;
  engine::TweenHandle shrinkTween_;
  engine::SignalId beforeSave_;

  /// Fragments thrown and not yet collected; entries that went away read as none.
  inline static std::vector<engine::Handle<Fragment>> inAir_;
};
