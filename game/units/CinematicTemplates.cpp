/*
 * Registers builders for the opening kidnap scene and its small replay, and assembles their
 * objects when a template is produced. Both share the same group of two guards and a princess,
 * made from model recipes. The full scene also places the group, hangs a help sign on the princess
 * and adds a pan target and a trigger. The builders hand the parts to the sequence components as
 * handles; the trigger reaches its sequence through the global instance.
 */
#include "game/units/CinematicTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelTemplates.h"
#include "game/foundation/Colorizer.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/foundation/Layer.h"
#include "game/units/KidnapSequence.h"
#include "game/units/MiniKidnapSequence.h"

namespace {

// The scene is laid out with the opening level's portal at z 40 on the corridor's axis: the
// kidnappers set off just ahead of the hero, the pan looks at their goal, and the trigger waits a
// few steps before the portal.
constexpr glm::vec3 kKidnappersStart{0.0f, 0.0f, 3.0f};
constexpr glm::vec3 kPanTarget{0.0f, 0.0f, 33.0f};
// With a radius of 3 the trigger covers z 28 to 34 on the axis, so the hero sets it off well
// before the portal at z 40.
constexpr glm::vec3 kTriggerAt{0.0f, 0.0f, 31.0f};
constexpr float kTriggerRadius = 3.0f;
// The guards wear the sword age's armour.
constexpr const char* kGuardModel = "Tool20";

// Reaches the sequence when the hero's body enters the trigger.
class KidnapTrigger : public engine::Component {
 protected:
  void OnTriggerEnter(engine::GameObject& other) override {
    // Other layers are ignored, so bodies such as loose objects passing through do not advance the
    // scene.
    if (other.Layer() == LayerIndex(Layer::Blockee))
      if (KidnapSequence* sequence = KidnapSequence::THIS) sequence->OnHeroReachedTrigger();
  }
};

// Creates a placed child and dresses it with the recipe `key`. When the recipe is missing the bare
// object is still returned, so callers get a valid handle, but it has no renderer.
engine::GameObject& Model(engine::GameObject& parent, const char* name, const std::shared_ptr<engine::ModelLibrary>& models,
                          const std::string& key, glm::vec3 at) {
  engine::GameObject& object = parent.CreateChild(name);
  object.GetTransform().SetLocalPosition(at);
  if (models && models->Find(key)) {
    engine::RecipeModel::Build(object, models, key);
    Colorizer& colorizer = object.AddComponent<Colorizer>();
    // Must follow Build, which gives the object the renderer that is looked up here.
    colorizer.mr = object.GetComponent<engine::MeshRenderer>();
  }
  return object;
}

struct Kidnappers {
  engine::GameObject* group;
  engine::GameObject* left;
  engine::GameObject* right;
  engine::GameObject* princess;
};

// The offsets are local to the turned group. The half turn negates x and z, so the left guard at
// local x -0.8 stands at +0.8 relative to the root, and the princess at local z 0.3 runs slightly
// behind the guards.
Kidnappers BuildKidnappers(engine::GameObject& root, const std::shared_ptr<engine::ModelLibrary>& models) {
  engine::GameObject& group = root.CreateChild("Sabers");
  // They run away from the hero, toward +z (models face −z).
  group.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  Kidnappers k{&group, nullptr, nullptr, nullptr};
  k.left = &Model(group, "GuardLeft", models, kGuardModel, {-0.8f, 0.0f, 0.0f});
  k.right = &Model(group, "GuardRigth", models, kGuardModel, {0.8f, 0.0f, 0.0f});
  k.princess = &Model(group, "Princess", models, "Princess", {0.0f, 0.0f, 0.3f});
  return k;
}

void BuildKidnapSequence(engine::GameObject& root, const std::shared_ptr<engine::ModelLibrary>& models) {
  engine::Scene& scene = root.GetScene();
  KidnapSequence& sequence = root.AddComponent<KidnapSequence>();
  const Kidnappers k = BuildKidnappers(root, models);
  k.group->GetTransform().SetPosition(kKidnappersStart);
  sequence.sabers = k.group->GetHandle();
  sequence.guardLeft = k.left->GetHandle();
  sequence.guardRigth = k.right->GetHandle();
  sequence.princess = k.princess->GetHandle();
  // She has no renderer when her recipe was not found; the sequence then gets no material.
  if (auto* renderer = k.princess->GetComponent<engine::MeshRenderer>()) {
    renderer->MaterialInstance();  // her own copy, so her glow is hers alone
    // Read after MaterialInstance, so this is her copy; read earlier, it would be the material
    // shared with other models.
    sequence.princessMat = renderer->SharedMaterial();
  }
  // As a child of the princess the sign follows her while she is carried off.
  engine::GameObject& help = scene.CreateObject("Help", k.princess);
  help.GetTransform().SetLocalPosition({0.6f, 2.4f, 0.0f});
  sequence.help = help.GetHandle();
  sequence.canvas = Model(help, "HelpBubble", models, "HelpSign", glm::vec3(0.0f)).GetHandle();
  engine::GameObject& cam = scene.CreateObject("Cam", &root);
  cam.GetTransform().SetPosition(kPanTarget);
  sequence.cam = cam.GetHandle();
  engine::GameObject& trigger = scene.CreateObject("Trigger", &root);
  trigger.GetTransform().SetPosition(kTriggerAt);
  engine::CircleCollider& col = trigger.AddComponent<engine::CircleCollider>(kTriggerRadius);
  // A trigger reports overlaps without blocking, so the hero can walk on through it.
  col.SetTrigger(true);
  trigger.AddComponent<KidnapTrigger>();
  sequence.col = col;
  sequence.tutorialCanvas = scene.CreateObject("TutorialCanvas", &root).GetHandle();
}

// The group stays at the root's origin, so whoever places the root decides where the replay
// happens.
void BuildMiniKidnapSequence(engine::GameObject& root, const std::shared_ptr<engine::ModelLibrary>& models) {
  MiniKidnapSequence& sequence = root.AddComponent<MiniKidnapSequence>();
  const Kidnappers k = BuildKidnappers(root, models);
  sequence.pivot = k.group->GetHandle();
  sequence.guardLeft = k.left->GetHandle();
  sequence.guardRigth = k.right->GetHandle();
}

}  // namespace

void RegisterCinematicTemplates(engine::TemplateRegistry& templates, const std::shared_ptr<engine::ModelLibrary>& models,
                                const char* prefix) {
  const auto add = [&](Pool key, void (*build)(engine::GameObject&, const std::shared_ptr<engine::ModelLibrary>&)) {
    // The producer runs after this function has returned, so it captures the library pointer and
    // the builder by value; references would dangle by then.
    RegisterPoolTemplate(templates, prefix, key, [models, build](engine::GameObject& root) { build(root, models); });
  };
  add(Pool::KidnapSequence, BuildKidnapSequence);
  add(Pool::MiniKidnapSequence, BuildMiniKidnapSequence);
}
