#include "game/units/HarvestTemplates.h"

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "game/foundation/Pool.h"
#include "game/units/Fragment.h"
#include "game/units/Resource.h"

namespace {

// A node's footprint on the ground: what the hero's sensor touches. A trigger, so the hero stands
// right beside the node while it harvests.
constexpr float kResourceRadius = 0.8f;
// Where the bars float over a node of ordinary height.
constexpr float kBarHeight = 2.2f;

// Re-takes the handles a unit keeps to the parts of its own clone each time the pool hands the
// clone out: handles taken for an earlier use read as empty in the next one.
class PartLinks : public engine::Component {
 public:
  std::function<void()> relink;

 protected:
  void OnEnable() override {
    if (relink) relink();
  }
};

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
  return parent.GetScene().CreateObject(name, &parent);
}

void BuildResource(engine::GameObject& root) {
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(kResourceRadius);
  collider.SetTrigger(true);
  Resource& resource = root.AddComponent<Resource>();
  engine::GameObject& bars = Child(root, "BarTarget");
  bars.GetTransform().SetLocalPosition({0.0f, kBarHeight, 0.0f});
  auto relink = [&resource, &collider, &bars] {
    resource.unitCollider = collider;
    resource.progressTarget = bars.GetHandle();
    resource.levelBarTarget = bars.GetHandle();
  };
  relink();
  root.AddComponent<PartLinks>().relink = relink;
}

void BuildFragment(engine::GameObject& root) {
  root.SetLayer(Fragment::kLayer);
  Fragment& fragment = root.AddComponent<Fragment>();
  engine::GameObject& blob = Child(root, "Blob");
  blob.SetLayer(Fragment::kLayer);
  auto relink = [&fragment, &blob] { fragment.blob = blob.GetHandle(); };
  relink();
  root.AddComponent<PartLinks>().relink = relink;
}

}  // namespace

void RegisterHarvestTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  const std::string base(prefix);
  templates.RegisterTemplate(base + std::string(PoolName(Pool::Resource)), std::string(PoolName(Pool::Resource)),
                             BuildResource);
  templates.RegisterTemplate(base + std::string(PoolName(Pool::Fragment)), std::string(PoolName(Pool::Fragment)),
                             BuildFragment);
}
