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
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/HeightField.h"
#include "engine/physics/OverlapGrid.h"
#include "engine/physics/RaycastHit.h"

class b2World;
class b2Body;
class b2Fixture;
class b2DynamicTree;
struct b2AABB;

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
  /// How the shapes near a moved one are found: in the world's own grid of every shape's
  /// broad-phase box, kept up to date as shapes move (the default), or with one Box2D tree query
  /// per moved shape. Both find the same shapes, so the events are the same.
  enum class NearQueries { Grid, Tree };
  void SetNearQueries(NearQueries queries) { nearQueries_ = queries; }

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
    std::uint32_t poseVersion = 0;   // the transform's pose version when last compared with it
    glm::vec4 measured{std::numeric_limits<float>::quiet_NaN()};  // body pose at the last overlap measurement
  };
  struct Event {
    bool enter = false;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
  };
  struct Pair {
    GameObject* a = nullptr;  // owners, in pair order
    GameObject* b = nullptr;
    Collider* first = nullptr;
    Collider* second = nullptr;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  /// A disabled body stays out of Box2D's broad phase and step (the own body of a trigger).
  b2Body* CreateBody(Transform& transform, int type, Tracked& tracked, bool enabled = true);
  void DestroyBody(b2Body* body);
  /// Records the pair of colliders (serials in order) and queues the enter.
  void AddOverlap(const PairKey& key);
  /// Queues the exit and forgets the pair.
  void EndOverlap(std::map<PairKey, Pair>::iterator it);

  void PushTransforms();
  void PullTransforms();
  /// Re-tests only the pairs with a collider whose body moved or whose shape joined, left or
  /// changed (every pair after a change of layers or of the matrix); the other pairs stand.
  void MeasureOverlaps();
  /// The collider's broad-phase box: Box2D's fat box, or the trigger tree's for a trigger kept there.
  const b2AABB& BroadBox(const Collider& collider) const;
  /// Every fixture whose broad-phase box touches `box`, in Box2D's tree or the trigger tree, into
  /// `found` (cleared first).
  void FixturesNear(const b2AABB& box, std::vector<b2Fixture*>& found) const;
  /// Marks the pair of `c` with `partner` as overlapping in this measurement; false when they did
  /// not overlap before.
  bool MarkPartner(Collider& c, std::uint64_t partner) const;
  /// Whether two colliders in the world, one of them at least a trigger, overlap now.
  bool Overlapping(const Collider& a, const Collider& b) const;
  /// The collider's pairs need measuring again at the next step.
  void Flag(const Collider& collider);
  /// What the grid keeps of a shape in the world, read again from it.
  void RefreshGridShape(const Collider& collider);
  bool Accepts(const Collider& collider, std::uint32_t layerMask, bool hitTriggers) const;

  std::unique_ptr<b2World> world_;
  // Triggers on bodies of their own: Box2D would pair them with every shape they pass over in its
  // broad phase only for its contact filter to refuse each pair.
  std::unique_ptr<b2DynamicTree> triggerTree_;
  std::unique_ptr<class PhysicsContactFilter> filter_;
  CollisionMatrix matrix_;
  CollisionMatrix filteredMatrix_;  // what the existing contacts were filtered with
  std::shared_ptr<const HeightField> ground_;
  std::map<std::uint64_t, Collider*> colliders_;  // in the world, by serial
  std::vector<Tracked> bodies_;
  std::vector<Collider*> attached_;  // the colliders with a shape in the world, in no order
  std::map<PairKey, Pair> overlaps_;
  std::deque<Event> events_;
  Scene* scene_ = nullptr;                 // whose layers the colliders read
  std::uint64_t layerChanges_ = 0;         // the scene's layer changes at the last measurement
  CollisionMatrix measuredMatrix_;         // what the standing overlaps were measured with
  std::vector<std::uint64_t> flagged_;     // serials of colliders to measure again
  std::size_t triggersInWorld_ = 0;
  std::uint64_t measurement_ = 0;          // count of measurements, marking the colliders due
  // Reused by every measurement, so a step allocates nothing once they have grown.
  std::vector<Collider*> due_;
  std::vector<b2Fixture*> near_;
  // Every shape in the world, by its place in `attached_`, with what the overlap filters read of
  // it copied next to it, so that a candidate costs a collider read only when its pair is tested.
  OverlapGrid grid_;
  struct GridShape {
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    std::uint64_t serial = 0;
    std::uint64_t dueMark = 0;  // the measurement that last found it due
    int layer = 0;
    bool trigger = false;
    bool circle = false;  // a circle of `radius` about `center` (world), which decides most pairs at once
    float radius = 0.0f;
    glm::vec2 center{0.0f};
  };
  std::vector<GridShape> gridShapes_;  // parallel to attached_
  NearQueries nearQueries_ = NearQueries::Grid;
  std::vector<PairKey> entered_, exited_;
  std::uint64_t nextSerial_ = 1;
  bool autoSimulation_ = true;
  bool stepping_ = false;
  bool dispatching_ = false;
};

}  // namespace engine
