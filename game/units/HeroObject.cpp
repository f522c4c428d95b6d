#include "game/units/HeroObject.h"

#include "engine/GameObject.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/Layer.h"
#include "game/ui/RadialMask.h"
#include "game/ui/TerrainWaypoint.h"
#include "game/units/HarvestReach.h"
#include "game/units/HeroJoystick.h"
#include "game/units/HeroLinks.h"
#include "game/units/Picker.h"
#include "game/units/Player.h"
#include "game/units/Tool.h"
#include "game/units/UnitSensor.h"
#include "game/world/World.h"
#include "game/world/ZoneChecker.h"

namespace {

constexpr float kBodyRadius = 0.3f;
// Reach of the hero's interactions: a little beyond its body, so a node or a room it is pressed
// against is in range.
constexpr float kSensorRadius = 0.9f;
// What the hero picks up: what lies under its feet.
constexpr float kPickerRadius = 0.6f;

// What the hero reacts to, first kinds first: a fight before anything else, then what it
// harvests, then the buildings it deposits into (a full hero skips the nodes and so reaches the
// building beside them), then the worker it collects from, the portal it walks into and the rewarded
// pick-ups it stands at.
const std::vector<UnitType>& SensedKinds() {
  static const std::vector<UnitType> kinds{
      UnitType::Enemy,    UnitType::Creature, UnitType::Dragon,   UnitType::Resource, UnitType::Effigy,
      UnitType::Room,     UnitType::Outpost,  UnitType::Farm,     UnitType::Barrack,  UnitType::Unlocker,
      UnitType::Upgrader, UnitType::House,    UnitType::Chester,  UnitType::Minion,   UnitType::Portal,
      UnitType::Collectable,
  };
  return kinds;
}

UnitSensor& AddSensor(engine::GameObject& hero) {
  engine::GameObject& object = hero.CreateChild("Sensor");
  object.AddComponent<engine::CircleCollider>(kSensorRadius).SetTrigger(true);
  UnitSensor& sensor = object.AddComponent<UnitSensor>();
  sensor.unitTypes = SensedKinds();
  sensor.thisTransform = hero.GetHandle();
  return sensor;
}

// The zone checker counts whatever its disc overlaps, so its layer reaches zones' safe-area discs
// and nothing else (not the hero's own body and sensor, nor the nodes and buildings around it).
void ReachOnlyZones(engine::CollisionMatrix& matrix) {
  for (int other = 0; other < engine::CollisionMatrix::kLayers; ++other)
    matrix.Set(LayerIndex(Layer::ZoneChecker), other, other == LayerIndex(Layer::Zone));
}

void AddPicker(engine::GameObject& hero, Character& character) {
  engine::GameObject& object = hero.CreateChild("Picker");
  object.AddComponent<engine::CircleCollider>(kPickerRadius).SetTrigger(true);
  object.AddComponent<Picker>().character = character;
}

ZoneChecker& AddZoneChecker(engine::GameObject& hero) {
  engine::GameObject& object = hero.CreateChild("ZoneChecker");
  object.SetLayer(LayerIndex(Layer::ZoneChecker));
  ReachOnlyZones(engine::PhysicsWorld::Of(hero.GetScene()).Matrix());
  // Its radius is the light's, set at every spawn.
  engine::CircleCollider& disc = object.AddComponent<engine::CircleCollider>(0.0f);
  disc.SetTrigger(true);
  ZoneChecker& checker = object.AddComponent<ZoneChecker>();
  checker.sphereCollider = &disc;
  return checker;
}

// The ceremony's effects, each on its own child of the hero, from the recipe of that name.
void AddCeremonyEffects(engine::GameObject& hero, Player& player, const std::filesystem::path& particlesDir) {
  if (particlesDir.empty()) return;
  engine::ParticleLibrary library(particlesDir.string());
  const auto add = [&](engine::PartHandle<engine::ParticleSystem>& slot, const char* recipe) {
    auto loaded = library.Get(recipe);
    if (!loaded) return;
    engine::GameObject& object = hero.CreateChild(recipe);
    slot = object.AddComponent<engine::ParticleSystem>(std::move(loaded));
  };
  add(player.immersePs, "Immerse");
  add(player.evolvePs, "EnergyExplosionGreen");
  add(player.devolvePs, "EnergyExplosionRed");
  add(player.ps, "Stars");
  add(player.psUP, "EvolveUp");
  add(player.psDOWN, "EvolveDown");
}

}  // namespace

void AddHero(engine::Scene& scene, engine::GameObject& parent, World& world, const std::filesystem::path& particlesDir) {
  engine::GameObject& hero = scene.CreateObject("Player", &parent);
  hero.SetLayer(LayerIndex(Layer::Blockee));
  // Shown with the first world; nothing of the hero runs before it stands in one.
  hero.SetActive(false);

  engine::Rigidbody& body = hero.AddComponent<engine::Rigidbody>(engine::Rigidbody::Type::Dynamic);
  body.SetFixedRotation(true);
  engine::CircleCollider& collider = hero.AddComponent<engine::CircleCollider>(kBodyRadius);
  HeroJoystick& stick = hero.AddComponent<HeroJoystick>();
  RadialMask& light = hero.AddComponent<RadialMask>();
  hero.AddComponent<HeroLinks>();

  Player& player = hero.AddComponent<Player>();
  player.rb = body;
  player.unitCollider = collider;
  player.joystick = stick;
  player.radialMask = light;
  Tool& tool = Tool::AddTo(hero);
  player.tool = tool;
  player.activeElements = {tool.Owner().GetHandle()};
  player.unitSensor = AddSensor(hero);
  AddPicker(hero, player);
  player.zoneChecker = AddZoneChecker(hero);
  player.terrainWaypoint = TerrainWaypoint::Create(hero);
  HarvestReach::Create(hero, player);
  AddCeremonyEffects(hero, player, particlesDir);

  world.player = player;
  // The camera rides after the hero.
  if (CameraManager* camera = parent.GetComponentInChildren<CameraManager>())
    if (Follower* follower = camera->camFollower.Get()) follower->target = hero.GetHandle();
}
