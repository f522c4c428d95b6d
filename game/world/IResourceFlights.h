#pragma once
#include <functional>

#include <glm/glm.hpp>

class Unit;

// Carries an amount from a point to a unit as flying icons and reports each icon's share when it
// lands. The interface's flights publish an implementation; without one every amount lands at
// once, in one share (headless worlds and tests).
class IResourceFlights {
 public:
  /// Called once per icon with its share; the shares of one flight add up to its total.
  using Arrival = std::function<void(int value)>;

  virtual ~IResourceFlights() = default;
  /// Flies `total` from `from` to `receiver` in `icons` icons (at least one) of the current age's
  /// resource. `onArrive` keeps its own guards: the flight calls it whatever became of the units.
  virtual void GiveUpResource(const glm::vec3& from, Unit& receiver, int total, int icons, Arrival onArrive) = 0;

  /// Lands every icon still in the air now, crediting its share (before a world is torn down, so
  /// that no flight outlives the units it pays).
  virtual void SettleAll() {}

  /// The published flights; none means immediate arrival.
  inline static IResourceFlights* THIS = nullptr;

  /// Through the published flights, or at once without them.
  static void Send(const glm::vec3& from, Unit& receiver, int total, int icons, Arrival onArrive) {
    if (THIS)
      THIS->GiveUpResource(from, receiver, total, icons < 1 ? 1 : icons, std::move(onArrive));
    else if (onArrive)
      onArrive(total);
  }
  /// SettleAll on the published flights, if any.
  static void Settle() {
    if (THIS) THIS->SettleAll();
  }
};
