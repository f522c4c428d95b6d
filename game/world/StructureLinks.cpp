/*
 * Connects structures to the hero, the interface and the unit sensors through the published
 * IStructureLinks pointer. Callers reach it through that pointer, and each answer looks up the
 * hero or UIManager afresh, so a missing one gives a fallback or null. A key reward is booked on
 * the hero first and shown afterwards.
 */
#include "game/world/StructureLinks.h"

#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/ResourceFlights.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/UIManager.h"
#include "game/units/Player.h"
#include "game/units/UnitSensor.h"
#include "game/world/World.h"

namespace {

void VibrateKeyArrival() {
  if (const VisualData* visual = SSingleton<VisualData>::THIS) SettingsManager::Vibrate(visual->vib.keyArriveVib);
}

}  // namespace

// The first instance to wake keeps the pointer; a second one leaves it alone, and OnDestroy clears
// it just for the instance that holds it.
void StructureLinks::Awake() {
  if (!IStructureLinks::THIS) IStructureLinks::THIS = this;
}

void StructureLinks::OnDestroy() {
  if (IStructureLinks::THIS == this) IStructureLinks::THIS = nullptr;
}

void StructureLinks::RewardKey(Unit& outpost, glm::vec3 from) {
  Player* hero = World::Hero();
  if (!hero) {
    IStructureLinks::RewardKey(outpost, from);
    return;
  }
  // The count changes before any flight starts, so the key is owned even if the icon never lands.
  // Without flights, the display update and the haptic happen here at once.
  hero->TransactionKey(1);
  ResourceFlights* flights = UIManager::THIS ? UIManager::THIS->flights.Get() : nullptr;
  if (!flights) {
    hero->UpdateKeyDisplay();
    VibrateKeyArrival();
    return;
  }
  // The key leaves the bar's plus image, which stands in the world: the flight starts at the
  // screen point the player sees it at (the outpost itself when it shows no bar).
  if (from == glm::vec3(0.0f)) from = outpost.Position();
  const CameraManager* cameras = CameraManager::THIS;
  const engine::Camera* camera = cameras ? cameras->gameCamera.Get() : nullptr;
  const glm::vec3 screen = camera ? camera->WorldToScreenPoint(from) : from;
  flights->CollectKey(screen, 1, 1, [] { VibrateKeyArrival(); });
}

void StructureLinks::WarnSensors(Unit& unit) { UnitSensor::WarnAll(unit); }

IUnitWaypoint* StructureLinks::HouseWaypoint() { return UIManager::THIS ? UIManager::THIS->houseWaypoint.Get() : nullptr; }

IUnitWaypoint* StructureLinks::OutpostWaypoint(int index) {
  return UIManager::THIS ? UIManager::THIS->OutpostWaypoint(index) : nullptr;
}

// Without an interface or a "key" icon the caller gets a default sprite, not a null pointer.
engine::Sprite StructureLinks::KeySprite() {
  const engine::UiSystem* ui = GetScene().GetSystem<engine::UiSystem>();
  const engine::Sprite* key = ui ? ui->FindIcon("key") : nullptr;
  return key ? *key : engine::Sprite{};
}
