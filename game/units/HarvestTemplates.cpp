#include "game/units/HarvestTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "engine/physics/BallisticBody.h"
#include "game/units/Collectable.h"
#include "game/units/Effigy.h"
#include "game/units/Fragment.h"
#include "game/units/Pickable.h"
#include "game/units/Resource.h"

namespace {

// A node's footprint on the ground: what the hero's sensor touches. A trigger, so the hero stands
// right beside the node while it harvests.
constexpr float kResourceRadius = 0.8f;
// What a picker touches of goods or a chest on the ground.
constexpr float kPickableRadius = 0.5f;
// An effigy's footprint: the hero swings at it from beside its plinth.
constexpr float kEffigyRadius = 1.2f;
// Where the bars float over a node of ordinary height.
constexpr float kBarHeight = 2.2f;

void BuildResource(engine::GameObject& root) {
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(kResourceRadius);
  collider.SetTrigger(true);
  Resource& resource = root.AddComponent<Resource>();
  engine::GameObject& bars = root.CreateChild("BarTarget");
  bars.GetTransform().SetLocalPosition({0.0f, kBarHeight, 0.0f});
  // Part handles: they stay with the clone through every use the pool gives it.
  resource.unitCollider = collider;
  resource.progressTarget = bars;
  resource.levelBarTarget = bars;
}

// The unit's own trigger collider on its root, as every unit has.
template <class T>
T& UnitRoot(engine::GameObject& root, float radius) {
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(radius);
  collider.SetTrigger(true);
  T& unit = root.AddComponent<T>();
  unit.unitCollider = collider;
  return unit;
}

// The point the unit's bars float at when its model has no anchor of its own.
void WithBars(engine::GameObject& root, Fillable& unit) {
  engine::GameObject& bars = root.CreateChild("BarTarget");
  bars.GetTransform().SetLocalPosition({0.0f, kBarHeight, 0.0f});
  unit.progressTarget = bars;
  unit.levelBarTarget = bars;
}

void BuildFragment(engine::GameObject& root) {
  root.SetLayer(Fragment::kLayer);
  Fragment& fragment = root.AddComponent<Fragment>();
  engine::GameObject& blob = root.CreateChild("Blob");
  blob.SetLayer(Fragment::kLayer);
  fragment.blob = blob;
  engine::BallisticBody& body = root.AddComponent<engine::BallisticBody>();
  body.gravityScale = Fragment::kGravity / 9.81f;
  body.restitution = Fragment::kBounce;
  body.groundFriction = Fragment::kGroundFriction;
  fragment.body = body;
}

}  // namespace

void RegisterHarvestTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  RegisterPoolTemplate(templates, prefix, Pool::Resource, BuildResource);
  RegisterPoolTemplate(templates, prefix, Pool::Fragment, BuildFragment);
  RegisterPoolTemplate(templates, prefix, Pool::Pickable,
                       [](engine::GameObject& root) { UnitRoot<Pickable>(root, kPickableRadius); });
  RegisterPoolTemplate(templates, prefix, Pool::Effigy,
                       [](engine::GameObject& root) { WithBars(root, UnitRoot<Effigy>(root, kEffigyRadius)); });
  RegisterPoolTemplate(templates, prefix, Pool::Collectable,
                       [](engine::GameObject& root) { WithBars(root, UnitRoot<Collectable>(root, kPickableRadius)); });
}
