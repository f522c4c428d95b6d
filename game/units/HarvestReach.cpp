/*
 * Keeps a ring under the node the hero is harvesting. Create builds the ring once, hidden, and
 * LateUpdate then asks HarvestTarget each frame and moves, scales or hides it. Nothing is
 * remembered between frames except the marked node, so a change of target needs no event.
 */
#include "game/units/HarvestReach.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/Player.h"
#include "game/units/UnitSensor.h"
#include "game/world/Unit.h"

namespace {
// A node without a round footprint gets a ring of this radius.
constexpr float kDefaultRadius = 0.8f;

float FootprintRadius(const Unit& unit) {
  const auto* circle = dynamic_cast<const engine::CircleCollider*>(unit.unitCollider.Get());
  return circle && circle->Radius() > 0.0f ? circle->Radius() : kDefaultRadius;
}
}  // namespace

HarvestReach& HarvestReach::Create(engine::GameObject& heroObject, Player& hero) {
  engine::Scene& scene = heroObject.GetScene();
  engine::GameObject& object = scene.CreateObject("HarvestReach", &heroObject);
  auto& reach = object.AddComponent<HarvestReach>();
  reach.hero = hero;

  // A thin flat ring of diameter 1, laid on the ground; scaled to the node's footprint.
  engine::MeshBuilder shape;
  // The scale applies first and thins the torus along z; the quarter turn about x then makes that
  // thin axis the vertical one.
  const glm::mat4 flat = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, 0.3f));
  shape.Add(engine::MeshBuilder::Shape::Torus, flat, glm::vec4(1.0f), 40);
  auto material = std::make_shared<engine::Material>("HarvestReach", engine::Material::Queue::Transparent,
                                                     engine::Material::Lighting::Unlit);
  material->SetColor("_BaseColor", glm::vec4(1.0f, 0.8f, 0.2f, 0.95f));
  engine::GameObject& ring = scene.CreateObject("Ring", &object);
  ring.AddComponent<engine::MeshRenderer>(shape.Build(), material).SetCastsShadow(false);
  ring.SetActive(false);
  reach.ring = ring;
  return reach;
}

// A node the hero's tool cannot cut gives null, just like no node, so the ring promises no swing
// that would fail.
Unit* HarvestReach::HarvestTarget(const Player& hero) {
  if (!hero.IsAlive) return nullptr;
  Unit* target = hero.CurrentInteractedUnit.Get();
  if (!target || !UnitSensor::Usable(target)) return nullptr;
  const UnitType type = target->GetUnitType();
  if (type != UnitType::Resource && type != UnitType::Effigy) return nullptr;
  return hero.CanDominate(*target) ? target : nullptr;
}

void HarvestReach::LateUpdate() {
  engine::GameObject* shown = ring.Get();
  if (!shown) return;
  const Player* player = hero.Get();
  Unit* target = player ? HarvestTarget(*player) : nullptr;
  // Stored before the early return, so Marked() also turns to none when the harvest stops.
  marked_ = target;
  if (!target) {
    if (shown->ActiveSelf()) shown->SetActive(false);
    return;
  }
  // The mesh has diameter 1, so the scale is the diameter itself: the default radius of 0.8 gives
  // 2 * (0.8 + 0.15) = 1.9.
  const float diameter = 2.0f * (FootprintRadius(*target) + kMargin);
  engine::Transform& t = shown->GetTransform();
  t.SetPosition(target->Position() + glm::vec3(0.0f, kLift, 0.0f));
  // The ring hangs under the hero's object, so its world rotation is set anew each frame to cancel
  // the hero's turning.
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(diameter, 1.0f, diameter));
  if (!shown->ActiveSelf()) shown->SetActive(true);
}
