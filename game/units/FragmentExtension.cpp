/*
 * Splits a value into shares, throws them as pooled fragments, and later flies each share to its
 * receiver. The emitters go through ThrowAll, which returns whatever it could not throw so that
 * they can pay it on the spot. A thrown resource fragment comes back through FlyValueTo when it is
 * collected, and the receiver is paid from there. Randomness comes from the world's cosmetic
 * generator, so without a world nothing is thrown.
 */
#include "game/units/FragmentExtension.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/foundation/PoolManagerExtensions.h"
#include "game/ui/ResourceFlights.h"
#include "game/world/IResourceFlights.h"
#include "game/world/Unit.h"
#include "game/world/World.h"

namespace {

engine::Random* Cosmetic() { return World::THIS ? &World::THIS->GetScene().CosmeticRandom() : nullptr; }

// Draws points in the enclosing cube until one lies in the unit ball, which keeps the spread even
// in all directions: (0.9, 0.9, 0.9) has squared length 2.43 and is drawn again.
glm::vec3 InsideUnitSphere(engine::Random& random) {
  for (;;) {
    const glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Force(engine::Random& random, float power) {
  return {random.Range(-5.0f, 5.0f) * power, 10.0f * power, random.Range(-5.0f, 5.0f) * power};
}

// One fragment from the pool under the world's fragment parent (the world's own object without
// one), or none before the world and the pools exist.
Fragment* SpawnFragment() {
  World* world = World::THIS;
  if (!world) return nullptr;
  engine::GameObject* parent = world->fragmentParent.Get();
  return PoolManagerExtensions::Spawn<Fragment>(Pool::Fragment, parent ? parent : &world->Owner());
}

enum class Spin { Resource, Meta };

// Throws `count` fragments sharing `totalValue`; returns the value of those that could not be
// thrown (no world or no fragment pool), which the caller pays at once so nothing is lost.
int ThrowAll(FragmentType type, Unit* receiver, const glm::vec3& position, float power, int count, int totalValue,
             int layer, Spin spin) {
  engine::Random* random = Cosmetic();
  int unthrown = std::max(totalValue, 0);
  for (int i = 0; i < count && random; ++i) {
    Fragment* fragment = SpawnFragment();
    if (!fragment) break;
    // The share leaves the unthrown total only once a fragment exists to carry it. With 10 over 3
    // fragments and a failed third spawn, 3 and 3 are thrown and 4 is returned.
    fragment->Value = FragmentExtension::ShareOf(i, count, totalValue);
    unthrown -= fragment->Value;
    const glm::vec3 velocity = Force(*random, power);
    const glm::vec3 angular =
        spin == Spin::Meta ? (InsideUnitSphere(*random) + glm::vec3(0.1f)) * 20.0f : InsideUnitSphere(*random) * 15.0f;
    fragment->Throw(type, receiver, layer, position, velocity, angular);
  }
  return unthrown;
}

}  // namespace

int FragmentExtension::ShareOf(int index, int count, int totalValue) {
  if (count <= 0 || totalValue <= 0) return 0;
  // Integer division rounds down, so 10 over 3 gives 3, 3 and 4, and the shares always add up to
  // the total.
  const int share = totalValue / count;
  return index == count - 1 ? share + totalValue % count : share;
}

void FragmentExtension::Emit(FragmentType fragmentType, Unit& receiverUnit, const glm::vec3& position, float power,
                             int emitCount, int totalValue, int modelLayer) {
  if (totalValue <= 0) return;
  // Capping the count at the value gives every fragment at least 1: a value of 3 with emitCount 8
  // throws three. A count of zero throws none, and the whole value is paid directly below.
  const int unthrown = ThrowAll(fragmentType, &receiverUnit, position, power, std::min(emitCount, totalValue), totalValue,
                                modelLayer, Spin::Resource);
  if (unthrown > 0) receiverUnit.OnTransactionUI(unthrown);
}

void FragmentExtension::EmitMeta(const glm::vec3& position, float power, int emitCount, int totalValue, int modelLayer) {
  if (totalValue <= 0) return;
  // The hero may be null here, because a meta fragment's payout never consults its target.
  Unit* hero = World::THIS ? World::THIS->player.Get() : nullptr;
  const int unthrown = ThrowAll(FragmentType::FragmentMeta, hero, position, power, std::min(emitCount, totalValue),
                                totalValue, modelLayer, Spin::Meta);
  if (unthrown > 0) Fragment::CreditMetaNow(unthrown);
}

void FragmentExtension::EmitValueless(FragmentType fragmentType, Unit* receiverUnit, const glm::vec3& position,
                                      float power, int count, int modelLayer) {
  ThrowAll(fragmentType, receiverUnit, position, power, count, 0, modelLayer, Spin::Resource);
}

void FragmentExtension::FlyValueTo(const glm::vec3& from, Unit& receiver, int value, int icons, bool pickableMotion) {
  if (value <= 0) return;
  // Relies on the check above: with a value below 1 the clamp's bounds would be reversed, which is
  // undefined.
  icons = std::clamp(icons, 1, value);
  if (auto* flights = dynamic_cast<ResourceFlights*>(IResourceFlights::THIS)) {
    const engine::Sprite* icon = flights->resourceIcon.Valid() ? &flights->resourceIcon : nullptr;
    if (pickableMotion)
      flights->CollectFromPickable(from, receiver, icons, value, icon);
    else
      flights->CollectFromFragment(from, receiver, icons, value, icon);
    return;
  }
  // Without a ResourceFlights instance the callback pays each share itself. The serial catches a
  // unit object that is still alive but has been bound to another record since.
  const engine::Handle<Unit> handle(receiver);
  const std::uint64_t serial = receiver.BindingSerial();
  IResourceFlights::Send(from, receiver, value, icons, [handle, serial](int share) {
    Unit* unit = handle.Get();
    if (unit && unit->InPlay() && unit->BindingSerial() == serial) unit->OnTransactionUI(share);
  });
}

glm::vec3 FragmentExtension::GetForce() {
  engine::Random* random = Cosmetic();
  return random ? Force(*random, 1.0f) : glm::vec3(0.0f, 10.0f, 0.0f);
}
