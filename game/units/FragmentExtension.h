#pragma once
// The ways value is thrown out as fragments: resource fragments toward a receiver, meta fragments
// toward the gem bag, and valueless bursts that only show a hit. Every fragment comes from the
// Fragment pool under the world's fragment parent; nothing is thrown before the pools exist.
#include <glm/glm.hpp>

#include "game/units/Fragment.h"
#include "game/units/FragmentType.h"

class Unit;

struct FragmentExtension {
  /// Throws `totalValue` as min(emitCount, totalValue) fragments toward `receiverUnit`: each
  /// carries totalValue / count and the last one the remainder too. Nothing for no value.
  static void Emit(FragmentType fragmentType, Unit& receiverUnit, const glm::vec3& position, float power, int emitCount,
                   int totalValue, int modelLayer = Fragment::kLayer);
  /// The same with meta fragments, whose value goes to the gem balance.
  static void EmitMeta(const glm::vec3& position, float power, int emitCount, int totalValue,
                       int modelLayer = Fragment::kLayer);
  /// `count` fragments worth nothing: a burst that only shows the hit.
  static void EmitValueless(FragmentType fragmentType, Unit* receiverUnit, const glm::vec3& position, float power,
                            int count, int modelLayer = Fragment::kLayer);
  /// A throw velocity: (random −5 … 5, 10, random −5 … 5).
  static glm::vec3 GetForce();

  /// What a fragment or a pickable taken at `from` pays `receiver`: `value` in `icons` icons that
  /// fly to it and pay on arrival, only while it stands for the record it had now (a receiver
  /// despawned meanwhile, or bound to another record, is never paid). `pickableMotion` picks the
  /// pickables' flight over the fragments'.
  static void FlyValueTo(const glm::vec3& from, Unit& receiver, int value, int icons, bool pickableMotion);

  /// The value of fragment `index` (0-based) of `count` sharing `totalValue`.
  static int ShareOf(int index, int count, int totalValue);
};
