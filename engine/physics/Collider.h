#pragma once
// A shape on the ground plane (x, z) that other colliders touch. A collider belongs to the
// Rigidbody on its own object when there is an active one; otherwise it gets a static body of
// its own that follows the object's transform (moving it teleports it). A trigger collider
// (IsTrigger) pushes nothing: it reports when other colliders begin and end overlapping it.
//
// Trigger rule: a pair whose layers collide (PhysicsWorld::Matrix) and of which at least one is
// a trigger sends OnTriggerEnter to the components of both objects when the overlap begins and
// OnTriggerExit when it ends; each enter is followed by exactly one exit. Overlaps are measured
// after each fixed step, so a teleport shows as enter/exit on the next step. A collider that is
// disabled, deactivated or destroyed while overlapping ends its overlaps at once: the other side
// gets its exit at the physics world's next dispatch (after the current trigger callback, else
// in the frame's render phase, and always before the object is deleted).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  /// Offset of the shape from the object's origin, in the object's own x–z frame.
  glm::vec2 Center() const { return center_; }
  void SetCenter(const glm::vec2& center);
  /// Mass per unit area for a dynamic body (default 1).
  float Density() const { return density_; }
  void SetDensity(float density);
  float Friction() const { return friction_; }
  void SetFriction(float friction);

  /// The Rigidbody the shape is attached to, or none for a collider with its own static body.
  Rigidbody* AttachedRigidbody() const { return rigidbody_; }
  /// True while the shape is in the physics world (the component is active and enabled).
  bool InWorld() const { return fixture_ != nullptr; }
  /// The layer of the owning object, read live.
  int Layer() const;
  /// Order in which colliders were first put into the world; ties in queries break by it.
  std::uint64_t Serial() const { return serial_; }

  /// Rebuilds the shape (after the object's scale changed).
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// The shape in body coordinates: `scale` is the object's x–z scale, `offset` and `angle`
  /// place it on its body. The returned shape must stay valid until the next call.
  virtual const b2Shape& BuildShape(const glm::vec2& scale, const glm::vec2& offset, float angle) = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  PhysicsWorld* world_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when no rigidbody carries the shape
  b2Fixture* fixture_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint64_t measureMark_ = 0;  // the overlap measurement that last found it due
  int measuredLayer_ = 0;          // its object's layer when its overlaps were last measured
  struct Partner {
    std::uint64_t serial = 0;
    std::uint64_t seen = 0;  // the overlap measurement that last found the pair overlapping
  };
  std::vector<Partner> partners_;  // what it overlaps, in the order the overlaps began
  // A trigger on a body of its own is kept out of Box2D's broad phase (its body is disabled, as
  // it never makes a contact), in the world's tree of such triggers: its proxy there, or -1.
  std::int32_t triggerProxy_ = -1;
  std::size_t attachedIndex_ = 0;  // where it is in the world's list of shapes in the world
  bool trigger_ = false;
  glm::vec2 center_{0.0f};
  float density_ = 1.0f;
  float friction_ = 0.2f;
};

}  // namespace engine
