#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Smaller differences in position or angle count as no movement, so rounding does not teleport and
// wake bodies.
constexpr float kPoseEpsilon = 1e-5f;
// A runaway chain of callbacks that keep re-queuing each other is cut off here.
constexpr std::size_t kMaxEventsPerDispatch = 100000;

Collider* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// The yaw of a rotation as a Box2D angle: Box2D turns +x toward +y (our +z), which is a
// negative turn about the world up axis.
float BodyAngle(const glm::quat& rotation) {
  // A quarter turn about the up axis takes +z to +x, so atan2(1, 0) is pi/2 and the Box2D angle is
  // -pi/2.
  const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  return -std::atan2(f.x, f.z);
}

glm::vec2 GroundPoint(const glm::vec3& p) { return {p.x, p.z}; }

OverlapGrid::Box GridBox(const b2AABB& box) { return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y}; }

// Whether two circles overlap as Box2D's overlap test would say: +1 yes, 0 no, -1 too close to
// call, left to that test. Outside a margin far wider than the test's rounding both agree.
int CirclesOverlap(const glm::vec2& a, float ra, const glm::vec2& b, float rb) {
  const glm::vec2 d = b - a;
  const float distance2 = glm::dot(d, d);
  const float reach = ra + rb;
  const float margin = 1e-4f * (1.0f + std::abs(a.x) + std::abs(a.y) + std::abs(b.x) + std::abs(b.y) + reach);
  const float far = reach + margin;
  if (distance2 > far * far) return 0;
  const float near = reach - margin;
  if (near > 0.0f && distance2 < near * near) return 1;
  return -1;
}

// Bit for bit: a body set back exactly where it was has not moved.
bool SamePose(const glm::vec4& a, const glm::vec4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Solid contacts respect the layer matrix; triggers never make Box2D contacts, since their
// overlaps are measured by the world itself for every body type.
class PhysicsContactFilter : public b2ContactFilter {
 public:
  explicit PhysicsContactFilter(const CollisionMatrix& matrix) : matrix_(matrix) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return matrix_.Collide(ColliderOf(a)->Layer(), ColliderOf(b)->Layer());
  }

 private:
  // A reference, so a changed matrix applies to the next pair asked about; existing contacts need
  // the refilter in Simulate.
  const CollisionMatrix& matrix_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      triggerTree_(std::make_unique<b2DynamicTree>()),
      filter_(std::make_unique<PhysicsContactFilter>(matrix_)),
      ground_(std::make_shared<FlatHeightField>()) {
  world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the system (never in a scene's normal teardown) must not touch it.
  for (auto& [serial, collider] : colliders_) {
    collider->world_ = nullptr;
    collider->fixture_ = nullptr;
    collider->ownBody_ = nullptr;
    collider->rigidbody_ = nullptr;
    collider->partners_.clear();
    collider->triggerProxy_ = -1;
  }
  for (Tracked& t : bodies_)
    if (t.rigidbody) {
      t.rigidbody->world_ = nullptr;
      t.rigidbody->body_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  // The first caller in a scene creates the system, so enabling a collider needs no setup.
  if (auto* world = scene.GetSystem<PhysicsWorld>()) return *world;
  return scene.AddSystem<PhysicsWorld>();
}

void PhysicsWorld::SetHeightField(std::shared_ptr<const HeightField> field) {
  // A null field falls back to flat ground at height 0, so ground_ is never null.
  ground_ = field ? std::move(field) : std::make_shared<FlatHeightField>();
}

b2Body* PhysicsWorld::CreateBody(Transform& transform, int type, Tracked& tracked, bool enabled) {
  b2BodyDef def;
  def.type = static_cast<b2BodyType>(type);
  def.enabled = enabled;
  const glm::vec2 p = GroundPoint(transform.Position());
  def.position.Set(p.x, p.y);
  def.angle = BodyAngle(transform.Rotation());
  b2Body* body = world_->CreateBody(&def);
  tracked.body = body;
  tracked.transform = &transform;
  tracked.position = p;
  tracked.angle = def.angle;
  tracked.poseVersion = transform.PoseVersion();
  bodies_.push_back(tracked);
  body->GetUserData().pointer = bodies_.size();  // index + 1, so a teardown finds it at once
  return body;
}

// Fills the gap with the last entry instead of shifting. With five bodies, destroying index 1
// moves entry 4 into slot 1 and sets its user data to 2. The order of bodies_ is therefore not
// stable.
void PhysicsWorld::DestroyBody(b2Body* body) {
  const std::size_t index = body->GetUserData().pointer - 1;
  if (index + 1 != bodies_.size()) {
    bodies_[index] = bodies_.back();
    bodies_[index].body->GetUserData().pointer = index + 1;
  }
  bodies_.pop_back();
  world_->DestroyBody(body);
}

void PhysicsWorld::AddOverlap(const PairKey& key) {
  Collider* first = colliders_.at(key.first);
  Collider* second = colliders_.at(key.second);
  const Pair pair{&first->Owner(), &second->Owner(), first, second};
  overlaps_.emplace(key, pair);
  first->partners_.push_back({key.second, measurement_});
  second->partners_.push_back({key.first, measurement_});
  events_.push_back({true, pair.a, pair.b});
}

void PhysicsWorld::EndOverlap(std::map<PairKey, Pair>::iterator it) {
  const Pair& pair = it->second;
  events_.push_back({false, pair.a, pair.b});
  auto forget = [](std::vector<Collider::Partner>& partners, std::uint64_t partner) {
    partners.erase(std::find_if(partners.begin(), partners.end(), [&](const Collider::Partner& p) { return p.serial == partner; }));
  };
  forget(pair.first->partners_, it->first.second);
  forget(pair.second->partners_, it->first.first);
  overlaps_.erase(it);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (!scene_) scene_ = &collider.GetScene();
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  collider.world_ = this;
  colliders_[collider.serial_] = &collider;
  Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const std::uint64_t serial = collider.serial_;
  // Ended in partner order, which is the order the overlaps began in.
  while (!collider.partners_.empty()) EndOverlap(overlaps_.find(std::minmax(serial, collider.partners_.front().serial)));
  Detach(collider);
  colliders_.erase(serial);
}

void PhysicsWorld::Attach(Collider& collider) {
  if (collider.fixture_) return;
  Transform& transform = collider.GetTransform();
  Rigidbody* rigidbody = collider.Owner().GetComponent<Rigidbody>();
  if (rigidbody && !rigidbody->InWorld()) rigidbody = nullptr;
  b2Body* body = nullptr;
  if (rigidbody) {
    body = rigidbody->body_;
  } else {
    Tracked tracked;
    body = CreateBody(transform, b2_staticBody, tracked, !collider.trigger_);
    collider.ownBody_ = body;
  }
  collider.rigidbody_ = rigidbody;
  const glm::vec3 scale = transform.LossyScale();
  const glm::vec2 planeScale(scale.x, scale.z);
  b2FixtureDef def;
  def.shape = &collider.BuildShape(planeScale, collider.center_ * planeScale, 0.0f);
  def.density = collider.density_;
  def.friction = collider.friction_;
  def.isSensor = collider.trigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  collider.fixture_ = body->CreateFixture(&def);
  if (!body->IsEnabled()) {
    // As Box2D's broad phase would make its proxy.
    b2AABB box;
    collider.fixture_->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
    collider.triggerProxy_ = triggerTree_->CreateProxy(box, collider.fixture_);
  }
  collider.attachedIndex_ = attached_.size();
  attached_.push_back(&collider);
  gridShapes_.emplace_back();
  collider.measuredLayer_ = collider.Layer();
  RefreshGridShape(collider);
  grid_.Insert(static_cast<std::uint32_t>(collider.attachedIndex_), GridBox(BroadBox(collider)));
  if (collider.trigger_) ++triggersInWorld_;
  Flag(collider);
}

void PhysicsWorld::Detach(Collider& collider) {
  if (!collider.fixture_) return;
  if (collider.fixture_->IsSensor()) --triggersInWorld_;
  Flag(collider);
  if (collider.triggerProxy_ >= 0) {
    triggerTree_->DestroyProxy(collider.triggerProxy_);
    collider.triggerProxy_ = -1;
  }
  const auto index = static_cast<std::uint32_t>(collider.attachedIndex_);
  const auto lastIndex = static_cast<std::uint32_t>(attached_.size() - 1);
  grid_.Remove(index);
  if (index != lastIndex) {
    grid_.Rename(lastIndex, index);
    gridShapes_[index] = gridShapes_[lastIndex];
  }
  gridShapes_.pop_back();
  Collider* last = attached_.back();
  attached_[collider.attachedIndex_] = last;
  last->attachedIndex_ = collider.attachedIndex_;
  attached_.pop_back();
  if (collider.ownBody_) {
    DestroyBody(collider.ownBody_);  // takes the fixture with it
    collider.ownBody_ = nullptr;
  } else {
    collider.fixture_->GetBody()->DestroyFixture(collider.fixture_);
  }
  collider.fixture_ = nullptr;
  collider.rigidbody_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  rigidbody.world_ = this;
  Tracked tracked;
  tracked.rigidbody = &rigidbody;
  const int type = rigidbody.type_ == Rigidbody::Type::Static     ? b2_staticBody
                   : rigidbody.type_ == Rigidbody::Type::Kinematic ? b2_kinematicBody
                                                                   : b2_dynamicBody;
  b2Body* body = CreateBody(rigidbody.GetTransform(), type, tracked);
  body->SetFixedRotation(rigidbody.fixedRotation_);
  body->SetLinearDamping(rigidbody.linearDamping_);
  // Restores the speeds that RemoveBody saved. World z is Box2D's y.
  body->SetLinearVelocity(b2Vec2(rigidbody.pendingVelocity_.x, rigidbody.pendingVelocity_.z));
  body->SetAngularVelocity(rigidbody.pendingAngular_);
  // Must be set before the shapes move over, since Attach creates their fixtures on this body.
  rigidbody.body_ = body;
  // Shapes already in the world move from their own static bodies onto this one; their overlaps
  // carry on, since overlaps belong to colliders, not to bodies.
  for (Collider* c : rigidbody.Owner().GetComponents<Collider>())
    if (c->fixture_) {
      Detach(*c);
      Attach(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  if (!rigidbody.body_) return;
  // Every component, destroyed ones included: an object being destroyed marks them all first,
  // and a shape left on the body would outlive it.
  std::vector<Collider*> carried;
  for (const auto& component : rigidbody.Owner().Components())
    if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->rigidbody_ == &rigidbody) carried.push_back(c);
  // Shapes come off first, because destroying the body would free fixtures their colliders still
  // point to.
  for (Collider* c : carried) Detach(*c);
  const b2Vec2 v = rigidbody.body_->GetLinearVelocity();
  rigidbody.pendingVelocity_ = {v.x, 0.0f, v.y};
  rigidbody.pendingAngular_ = rigidbody.body_->GetAngularVelocity();
  DestroyBody(rigidbody.body_);
  // Cleared before attaching again, so the shapes do not go back to the destroyed body.
  rigidbody.body_ = nullptr;
  // A collider still active (only the rigidbody was disabled) keeps standing as a static shape.
  for (Collider* c : carried)
    if (c->IsActiveAndEnabled()) Attach(*c);
}

void PhysicsWorld::PushTransforms() {
  for (Tracked& t : bodies_) {
    // A transform whose pose has not changed since it was last compared compares the same again.
    if (t.transform->PoseVersion() == t.poseVersion) continue;
    t.poseVersion = t.transform->PoseVersion();
    const glm::vec2 p = GroundPoint(t.transform->Position());
    const float angle = BodyAngle(t.transform->Rotation());
    if (glm::all(glm::lessThan(glm::abs(p - t.position), glm::vec2(kPoseEpsilon))) &&
        std::abs(angle - t.angle) < kPoseEpsilon)
      continue;
    t.body->SetTransform(b2Vec2(p.x, p.y), angle);
    t.body->SetAwake(true);
    if (!t.body->IsEnabled()) {
      // A trigger's own body: its proxy moves as Box2D moves a teleported body's.
      for (b2Fixture* f = t.body->GetFixtureList(); f; f = f->GetNext()) {
        const Collider& c = *ColliderOf(f);
        if (c.triggerProxy_ < 0) continue;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, t.body->GetTransform(), 0);
        triggerTree_->MoveProxy(c.triggerProxy_, box, b2Vec2(0.0f, 0.0f));
      }
    }
    t.position = p;
    t.angle = angle;
  }
}

void PhysicsWorld::PullTransforms() {
  for (Tracked& t : bodies_) {
    if (!t.rigidbody || t.body->GetType() == b2_staticBody) continue;
    const b2Vec2 p = t.body->GetPosition();
    const float angle = t.body->GetAngle();
    const glm::vec2 now(p.x, p.y);
    if (now != t.position) {
      const glm::vec3 old = t.transform->Position();
      // The simulation knows only x and z, so the object's height is kept.
      t.transform->SetPosition({now.x, old.y, now.y});
      t.position = now;
    }
    if (std::abs(angle - t.angle) >= kPoseEpsilon) {
      // A pure yaw replaces the whole rotation; the minus undoes the sign from BodyAngle.
      t.transform->SetRotation(glm::angleAxis(-angle, glm::vec3(0.0f, 1.0f, 0.0f)));
      // Stored in BodyAngle's range, because a Box2D angle can pass pi. An angle of 3.5 reads back
      // as about -2.78, and storing 3.5 would look like a turn to the next PushTransforms.
      t.angle = BodyAngle(t.transform->Rotation());
    }
  }
}

void PhysicsWorld::Flag(const Collider& collider) { flagged_.push_back(collider.serial_); }

void PhysicsWorld::RefreshGridShape(const Collider& c) {
  GridShape& shape = gridShapes_[c.attachedIndex_];
  shape.collider = const_cast<Collider*>(&c);
  shape.owner = &c.Owner();
  shape.serial = c.serial_;
  shape.dueMark = c.measureMark_;
  shape.layer = c.measuredLayer_;
  shape.trigger = c.trigger_;
  const b2Shape* form = c.fixture_->GetShape();
  shape.circle = form->GetType() == b2Shape::e_circle;
  if (shape.circle) {
    const b2Vec2 at = b2Mul(c.fixture_->GetBody()->GetTransform(), static_cast<const b2CircleShape*>(form)->m_p);
    shape.radius = form->m_radius;
    shape.center = {at.x, at.y};
  }
}

const b2AABB& PhysicsWorld::BroadBox(const Collider& collider) const {
  return collider.triggerProxy_ >= 0 ? triggerTree_->GetFatAABB(collider.triggerProxy_) : collider.fixture_->GetAABB(0);
}

void PhysicsWorld::FixturesNear(const b2AABB& box, std::vector<b2Fixture*>& found) const {
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*>* found = nullptr;
    const b2DynamicTree* tree = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      found->push_back(f);
      return true;
    }
    bool QueryCallback(std::int32_t proxy) {
      found->push_back(static_cast<b2Fixture*>(tree->GetUserData(proxy)));
      return true;
    }
  } query;
  found.clear();
  query.found = &found;
  query.tree = triggerTree_.get();
  world_->QueryAABB(&query, box);
  triggerTree_->Query(&query, box);
}

bool PhysicsWorld::MarkPartner(Collider& c, std::uint64_t partner) const {
  for (Collider::Partner& p : c.partners_)
    if (p.serial == partner) {
      p.seen = measurement_;
      return true;
    }
  return false;
}

bool PhysicsWorld::Overlapping(const Collider& a, const Collider& b) const {
  // Measured from the trigger's side, and from both sides for two triggers, as Box2D's overlap
  // test need not be symmetric at a touch.
  auto test = [](const Collider& trigger, const Collider& other) {
    return b2TestOverlap(trigger.fixture_->GetShape(), 0, other.fixture_->GetShape(), 0,
                         trigger.fixture_->GetBody()->GetTransform(), other.fixture_->GetBody()->GetTransform());
  };
  return (a.trigger_ && test(a, b)) || (b.trigger_ && test(b, a));
}

void PhysicsWorld::MeasureOverlaps() {
  // A pair's overlap can change only when one of its colliders moved, joined, left or changed
  // shape, or when layers or the matrix changed; those colliders are due, the rest stand.
  ++measurement_;
  due_.clear();
  std::size_t dueTriggers = 0;
  auto due = [&](Collider& c) {
    if (c.measureMark_ == measurement_) return;
    c.measureMark_ = measurement_;
    due_.push_back(&c);
    if (c.fixture_ && c.trigger_) ++dueTriggers;
  };
  for (Tracked& t : bodies_) {
    const b2Transform& xf = t.body->GetTransform();
    const glm::vec4 pose(xf.p.x, xf.p.y, xf.q.s, xf.q.c);
    // A shape that did not move still lies inside the box it was filed with in the grid, even
    // where Box2D refitted its box (a box widened for a fast move shrinks back).
    if (SamePose(pose, t.measured)) continue;
    t.measured = pose;
    for (b2Fixture* f = t.body->GetFixtureList(); f; f = f->GetNext()) due(*ColliderOf(f));
  }
  for (std::uint64_t serial : flagged_)
    if (auto found = colliders_.find(serial); found != colliders_.end()) due(*found->second);
  flagged_.clear();
  const bool matrixChanged = !(matrix_ == measuredMatrix_);
  const std::uint64_t layerChanges = scene_ ? scene_->LayerChanges() : 0;
  if (matrixChanged || layerChanges != layerChanges_) {
    measuredMatrix_ = matrix_;
    layerChanges_ = layerChanges;
    for (auto& [serial, c] : colliders_) {
      const int layer = c->Layer();
      if (matrixChanged || layer != c->measuredLayer_) due(*c);
      c->measuredLayer_ = layer;
    }
  }
  if (due_.empty()) return;
  for (const Collider* c : due_)
    if (c->fixture_) {
      RefreshGridShape(*c);
      grid_.Move(static_cast<std::uint32_t>(c->attachedIndex_), GridBox(BroadBox(*c)));
    }

  // The due colliders' pairs are measured again. Each pair is tested once: by its trigger (the
  // one first in serial order when both are), or by a moved plain shape when its trigger is not
  // due. A plain shape with no trigger standing still anywhere has nothing to look for. A pair
  // found overlapping is marked on both partners' lists, or is new; a due collider's pair left
  // unmarked has ended.
  const bool standingTriggers = triggersInWorld_ > dueTriggers;
  entered_.clear();
  exited_.clear();
  // Only a due collider's partners are looked over for ended pairs, so only its marks count.
  const auto overlapsNow = [&](Collider& x, Collider& o, bool otherDue) {
    if (!MarkPartner(x, o.serial_)) {
      entered_.push_back(std::minmax(x.serial_, o.serial_));
      return;
    }
    if (otherDue) MarkPartner(o, x.serial_);
  };
  // Whether o, found near x, makes a pair that x measures.
  const auto measure = [&](Collider& x, Collider& o) {
    if (&o == &x || &o.Owner() == &x.Owner()) return;
    if (!x.trigger_ && !o.trigger_) return;
    if (o.measureMark_ == measurement_ && (!x.trigger_ || (o.trigger_ && o.serial_ < x.serial_))) return;
    // The layers read at the last change of layers (or when the shape joined) are the live ones.
    if (!matrix_.Collide(x.measuredLayer_, o.measuredLayer_) || !Overlapping(x, o)) return;
    overlapsNow(x, o, o.measureMark_ == measurement_);
  };
  const auto looks = [&](const Collider& x) { return x.fixture_ && (x.trigger_ || standingTriggers); };
  if (nearQueries_ == NearQueries::Tree) {
    for (Collider* x : due_) {
      if (!looks(*x)) continue;
      FixturesNear(BroadBox(*x), near_);
      for (b2Fixture* f : near_) measure(*x, *ColliderOf(f));
    }
  } else {
    // The grid holds every shape's broad-phase box, as Box2D's trees do, so the shapes found near
    // each due one are those its tree query would find; the same filters as `measure` above.
    for (Collider* x : due_) {
      if (!looks(*x)) continue;
      const GridShape& me = gridShapes_[x->attachedIndex_];
      grid_.Query(grid_.BoxOf(static_cast<std::uint32_t>(x->attachedIndex_)), [&](std::uint32_t i) {
        const GridShape& o = gridShapes_[i];
        if (o.owner == me.owner || (!me.trigger && !o.trigger)) return;  // x itself included
        if (o.dueMark == measurement_ && (!me.trigger || (o.trigger && o.serial < me.serial))) return;
        if (!matrix_.Collide(me.layer, o.layer)) return;
        const int quick = me.circle && o.circle ? CirclesOverlap(me.center, me.radius, o.center, o.radius) : -1;
        if (quick == 0 || (quick < 0 && !Overlapping(*x, *o.collider))) return;
        overlapsNow(*x, *o.collider, o.dueMark == measurement_);
      });
    }
  }
  for (Collider* x : due_)
    for (const Collider::Partner& p : x->partners_)
      if (p.seen != measurement_) exited_.push_back(std::minmax(x->serial_, p.serial));

  // Every exit, then every enter, each in pair order.
  std::sort(exited_.begin(), exited_.end());
  exited_.erase(std::unique(exited_.begin(), exited_.end()), exited_.end());
  for (const PairKey& key : exited_) EndOverlap(overlaps_.find(key));
  std::sort(entered_.begin(), entered_.end());
  entered_.erase(std::unique(entered_.begin(), entered_.end()), entered_.end());
  for (const PairKey& key : entered_) AddOverlap(key);
}

void PhysicsWorld::Dispatch() {
  // A nested call returns at once; the loop already running delivers whatever was queued
  // meanwhile.
  if (dispatching_) return;
  dispatching_ = true;
  std::size_t delivered = 0;
  auto send = [](GameObject& to, GameObject& other, bool enter) {
    // By index: a callback may add components to its object.
    for (std::size_t i = 0; i < to.Components().size(); ++i) {
      Component* c = to.Components()[i].get();
      // Checked for each component in turn, since an earlier callback may have disabled it.
      if (!c->IsActiveAndEnabled()) continue;
      if (enter) c->OnTriggerEnter(other);
      else c->OnTriggerExit(other);
    }
  };
  while (!events_.empty()) {
    if (++delivered > kMaxEventsPerDispatch) {
      Log::Error("physics: trigger callbacks keep queuing events; ", events_.size(), " dropped");
      events_.clear();
      break;
    }
    // Copied and popped before sending, because callbacks can queue further events.
    const Event e = events_.front();
    events_.pop_front();
    send(*e.a, *e.b, e.enter);
    send(*e.b, *e.a, e.enter);
  }
  dispatching_ = false;
}

void PhysicsWorld::Simulate(float dt) {
  // Refuses calls from trigger callbacks too, since those run while dispatching_ is set.
  if (stepping_ || dispatching_) {
    Log::Error("physics: Simulate called from inside a physics step; ignored");
    return;
  }
  stepping_ = true;
  if (!(matrix_ == filteredMatrix_)) {
    // Contacts that already exist are not asked again unless flagged.
    for (auto& [serial, collider] : colliders_)
      if (collider->fixture_) collider->fixture_->Refilter();
    filteredMatrix_ = matrix_;
  }
  PushTransforms();
  // The step uses 8 velocity and 3 position iterations. With dt 0 nothing is simulated, but moved
  // transforms and overlaps are still brought up to date.
  if (dt > 0.0f) world_->Step(dt, 8, 3);
  PullTransforms();
  MeasureOverlaps();
  stepping_ = false;
  // Callbacks run after the step, when Box2D allows bodies and fixtures to be created or
  // destroyed.
  Dispatch();
}

void PhysicsWorld::FixedStep(Scene&, float step) {
  if (autoSimulation_) Simulate(step);
}

bool PhysicsWorld::Accepts(const Collider& collider, std::uint32_t layerMask, bool hitTriggers) const {
  if (collider.trigger_ && !hitTriggers) return false;
  // A layer outside 0..31 has no bit and is rejected under every mask.
  return (CollisionMatrix::Bit(collider.Layer()) & layerMask) != 0;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) const {
  glm::vec2 d(direction.x, direction.z);
  const float length = glm::length(d);
  if (length < 1e-6f || !(maxDistance > 0.0f)) return std::nullopt;
  d /= length;
  struct Callback : b2RayCastCallback {
    const PhysicsWorld* self;
    std::uint32_t mask;
    bool triggers;
    std::optional<RaycastHit> hit;
    float best = 2.0f;
    std::uint64_t bestSerial = 0;
    glm::vec3 origin;
    float range;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider* c = ColliderOf(f);
      if (!self->Accepts(*c, mask, triggers)) return -1.0f;
      // Equal distances go to the collider that entered the world first, whatever Box2D's order.
      if (fraction < best || (fraction == best && c->Serial() < bestSerial)) {
        best = fraction;
        bestSerial = c->Serial();
        hit = RaycastHit{c, {p.x, origin.y, p.y}, {n.x, 0.0f, n.y}, fraction * range};
      }
      return fraction;
    }
  } callback;
  callback.self = this;
  callback.mask = layerMask;
  callback.triggers = hitTriggers;
  callback.origin = origin;
  callback.range = maxDistance;
  const b2Vec2 p1(origin.x, origin.z);
  const b2Vec2 p2(origin.x + d.x * maxDistance, origin.z + d.y * maxDistance);
  world_->RayCast(&callback, p1, p2);
  if (hitTriggers) {
    // The triggers kept out of Box2D's broad phase, met as Box2D's own ray cast meets a shape.
    struct TreeRay {
      Callback* callback;
      const b2DynamicTree* tree;
      float RayCastCallback(const b2RayCastInput& input, std::int32_t proxy) {
        auto* f = static_cast<b2Fixture*>(tree->GetUserData(proxy));
        b2RayCastOutput output;
        if (!f->RayCast(&output, input, 0)) return input.maxFraction;
        const float fraction = output.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return callback->ReportFixture(f, point, output.normal, fraction);
      }
    } ray{&callback, triggerTree_.get()};
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    triggerTree_->RayCast(&ray, input);
  }
  return callback.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   bool hitTriggers) const {
  b2CircleShape disc;
  disc.m_radius = std::max(radius, 1e-4f);
  b2Transform at;
  at.Set(b2Vec2(center.x, center.z), 0.0f);
  b2AABB box;
  disc.ComputeAABB(&box, at, 0);
  std::vector<b2Fixture*> near;
  FixturesNear(box, near);
  std::vector<Collider*> out;
  for (b2Fixture* f : near) {
    Collider* c = ColliderOf(f);
    if (!Accepts(*c, layerMask, hitTriggers)) continue;
    if (b2TestOverlap(&disc, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
  return out;
}

}  // namespace engine
