#include "game/units/RivalTemplates.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/units/Chester.h"
#include "game/units/Creature.h"
#include "game/units/Dragon.h"
#include "game/units/Enemy.h"
#include "game/units/Gun.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"

namespace {

// Bodies on the ground, about as wide as their models.
constexpr float kEnemyBody = 0.3f;
constexpr float kCreatureBody = 0.4f;
constexpr float kChesterBody = 0.35f;
constexpr float kGunBody = 0.6f;
constexpr float kDragonBody = 1.2f;
// An enemy fights and harvests what it touches, as the hero does; an animal notices the hero
// from a few steps away and runs.
constexpr float kEnemySensor = 0.9f;
constexpr float kCreatureSensor = 4.0f;
constexpr float kChesterSensor = 1.2f;

// A walking body: a dynamic body that steers itself, and its footprint, which the sensors of
// others touch.
template <class T>
T& CharacterRoot(engine::GameObject& root, float radius) {
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  body.SetFixedRotation(true);
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(radius);
  T& unit = root.AddComponent<T>();
  unit.rb = body;
  unit.unitCollider = collider;
  return unit;
}

UnitSensor& AddSensor(engine::GameObject& root, float radius, std::vector<UnitType> kinds) {
  engine::GameObject& object = root.CreateChild("Sensor");
  object.AddComponent<engine::CircleCollider>(radius).SetTrigger(true);
  UnitSensor& sensor = object.AddComponent<UnitSensor>();
  sensor.unitTypes = std::move(kinds);
  sensor.thisTransform = root.GetHandle();
  return sensor;
}

void BuildEnemy(engine::GameObject& root) {
  Enemy& enemy = CharacterRoot<Enemy>(root, kEnemyBody);
  enemy.tool = Tool::AddTo(root);
  // The hero first: a rival stops harvesting to fight.
  enemy.unitSensor = AddSensor(root, kEnemySensor, {UnitType::Player, UnitType::Resource});
}

void BuildCreature(engine::GameObject& root) {
  Creature& creature = CharacterRoot<Creature>(root, kCreatureBody);
  creature.unitSensor = AddSensor(root, kCreatureSensor, {UnitType::Player});
}

// The turret stands where it was put: no body of its own, only the footprint the hero bumps into.
void BuildGun(engine::GameObject& root) {
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(kGunBody);
  collider.SetTrigger(true);
  Gun& gun = root.AddComponent<Gun>();
  gun.unitCollider = collider;
}

// The dragon flies its own path: its footprint is a trigger the hero's sensor meets once it has
// landed.
void BuildDragon(engine::GameObject& root) {
  engine::CircleCollider& collider = root.AddComponent<engine::CircleCollider>(kDragonBody);
  collider.SetTrigger(true);
  Dragon& dragon = root.AddComponent<Dragon>();
  dragon.unitCollider = collider;
}

void BuildChester(engine::GameObject& root) {
  Chester& chester = CharacterRoot<Chester>(root, kChesterBody);
  chester.unitSensor = AddSensor(root, kChesterSensor, {UnitType::Player});
}

}  // namespace

void RegisterRivalTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  const auto add = [&](Pool key, engine::Template::Factory factory) {
    RegisterPoolTemplate(templates, prefix, key, std::move(factory));
  };
  add(Pool::Enemy, BuildEnemy);
  add(Pool::Creature, BuildCreature);
  add(Pool::Chester, BuildChester);
  add(Pool::Gun, BuildGun);
  add(Pool::Dragon, BuildDragon);
}
