#include "game/units/WorkerTemplates.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/units/Barrack.h"
#include "game/units/Farm.h"
#include "game/units/Minion.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"

namespace {

// Footprints on the ground: what the hero's sensor touches (a trigger, so it stands right at it).
constexpr float kBuildingRadius = 1.6f;
constexpr float kWorkerRadius = 0.3f;
// A worker's reach: a little beyond its body, as the hero's.
constexpr float kWorkerReach = 0.9f;
// Where a farm stacks its products (beside the field, toward the camera) and where its bar floats.
constexpr glm::vec3 kStackPlace{1.15f, 0.12f, 0.75f};
constexpr float kFarmBarHeight = 1.6f;

// What a worker reacts to, first kinds first: the hero it hands its load to, the nodes it harvests,
// then its barrack.
const std::vector<UnitType>& WorkerSensedKinds() {
  static const std::vector<UnitType> kinds{UnitType::Player, UnitType::Resource, UnitType::Barrack};
  return kinds;
}

engine::CircleCollider& Footprint(engine::GameObject& root, float radius) {
  auto& collider = root.AddComponent<engine::CircleCollider>(radius);
  collider.SetTrigger(true);
  return collider;
}

void BuildBarrack(engine::GameObject& root) {
  Barrack& barrack = root.AddComponent<Barrack>();
  barrack.unitCollider = Footprint(root, kBuildingRadius);
}

void BuildFarm(engine::GameObject& root) {
  Farm& farm = root.AddComponent<Farm>();
  farm.unitCollider = Footprint(root, kBuildingRadius);
  engine::GameObject& stack = root.CreateChild("Pickables");
  stack.GetTransform().SetLocalPosition(kStackPlace);
  farm.pickableParent = stack.GetHandle();
  engine::GameObject& bar = root.CreateChild("BarTarget");
  bar.GetTransform().SetLocalPosition({0.0f, kFarmBarHeight, 0.0f});
  farm.progressTarget = bar.GetHandle();
}

void BuildMinion(engine::GameObject& root) {
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  body.SetFixedRotation(true);
  Minion& worker = root.AddComponent<Minion>();
  // A trigger: workers walk through the hero, each other and the buildings they serve.
  worker.unitCollider = Footprint(root, kWorkerRadius);
  worker.rb = body;
  worker.tool = Tool::AddTo(root);
  engine::GameObject& reach = root.CreateChild("Sensor");
  reach.AddComponent<engine::CircleCollider>(kWorkerReach).SetTrigger(true);
  UnitSensor& sensor = reach.AddComponent<UnitSensor>();
  sensor.unitTypes = WorkerSensedKinds();
  sensor.thisTransform = root.GetHandle();
  worker.unitSensor = sensor;
}

}  // namespace

void RegisterWorkerTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  const auto add = [&](Pool key, engine::Template::Factory factory) {
    RegisterPoolTemplate(templates, prefix, key, std::move(factory));
  };
  add(Pool::Barrack, BuildBarrack);
  add(Pool::Farm, BuildFarm);
  add(Pool::Minion, BuildMinion);
}
