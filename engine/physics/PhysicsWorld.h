#pragma once
// The scene's physics on the ground plane: a Box2D world (x, z of the scene map to Box2D's x, y;
// no gravity, since height is the ground's business), the collision matrix between object
// layers, trigger overlap events, queries, and the ground height field.
//
// Each fixed step: transforms moved by game code are pushed to their bodies (a teleport), the
// world steps, bodies write their poses back, trigger overlaps are measured and the resulting
// enter/exit events are dispatched. Nothing of ours runs inside Box2D's callbacks, so a trigger
// callback may destroy, deactivate or re-pool any object, including its own.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/HeightField.h"
#include "engine/physics/RaycastHit.h"

class b2World;
class b2Body;

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld : public SceneSystem {
 public:
  /// Every layer.
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The scene's physics world, created on first use.
  static PhysicsWorld& Of(Scene& scene);

  /// Which layers touch. Changes apply to contacts and overlaps measured from the next step.
  CollisionMatrix& Matrix() { return matrix_; }
  const CollisionMatrix& Matrix() const { return matrix_; }

  /// When off, the scene's fixed step leaves the world alone and only Simulate moves it.
  void SetAutoSimulation(bool on) { autoSimulation_ = on; }
  bool AutoSimulation() const { return autoSimulation_; }
  /// Advances the world by `dt` seconds now, with its trigger events (manual stepping). Refused
  /// (logged) from inside a trigger callback.
  void Simulate(float dt);

  /// First hit of a ray along the ground plane (the direction's y is ignored), within
  /// `maxDistance`, on a collider whose layer is in `layerMask`. Triggers are skipped unless
  /// `hitTriggers`. A ray starting inside a shape does not hit that shape.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;
  /// Colliders overlapping the disc at `center` (x, z) of `radius`, in the order they entered
  /// the world.
  std::vector<Collider*> OverlapCircle(const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true) const;

  /// The environment's ground; none restores flat ground at height 0.
  void SetHeightField(std::shared_ptr<const HeightField> field);
  const HeightField& Ground() const { return *ground_; }
  /// Height of the ground at (x, z).
  float GroundHeight(float x, float z) const { return ground_->HeightAt(x, z); }
  /// Where a ray (a tap through the camera) meets the ground.
  std::optional<glm::vec3> ProjectRay(const Ray& ray, float maxDistance = 1000.0f) const {
    return ProjectRayOnGround(*ground_, ray, 0.25f, maxDistance);
  }

  /// Trigger pairs overlapping now (after the last step), whatever has been dispatched.
  std::size_t OverlapCount() const { return overlaps_.size(); }
  /// Delivers queued trigger events now. Re-entrant calls (from a callback) return at once: the
  /// outer delivery carries on with what the callback queued.
  void Dispatch();

  void FixedStep(Scene&, float step) override;
  void Render(Scene&) override { Dispatch(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  struct Tracked {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // none for a collider's own static body
    glm::vec2 position{0.0f};        // the pose last exchanged with the transform
    float angle = 0.0f;
  };
  struct Event {
    bool enter = false;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
  };
  struct Pair {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  b2Body* CreateBody(Transform& transform, int type, Tracked& tracked);
  void DestroyBody(b2Body* body);
  void AddOverlap(const PairKey& key, const Pair& pair);
  /// Queues the exit and forgets the pair.
  void EndOverlap(std::map<PairKey, Pair>::iterator it);

  void PushTransforms();
  void PullTransforms();
  void MeasureOverlaps();
  bool Accepts(const Collider& collider, std::uint32_t layerMask, bool hitTriggers) const;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<class PhysicsContactFilter> filter_;
  CollisionMatrix matrix_;
  CollisionMatrix filteredMatrix_;  // what the existing contacts were filtered with
  std::shared_ptr<const HeightField> ground_;
  std::map<std::uint64_t, Collider*> colliders_;  // in the world, by serial
  std::vector<Tracked> bodies_;
  std::map<PairKey, Pair> overlaps_;
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> partners_;  // serial -> overlapping serials
  std::deque<Event> events_;
  std::uint64_t nextSerial_ = 1;
  bool autoSimulation_ = true;
  bool stepping_ = false;
  bool dispatching_ = false;
};

}  // namespace engine
