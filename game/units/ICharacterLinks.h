#pragma once
// What characters and evolvers ask of the systems built on top of them: the island surface, the
// house's unlocked tool, missions, the channel statistics, damage numbers and fragment bursts.
// Those systems publish one implementation; the defaults let a bare world (tests, tools) run.
#include <string>

#include <glm/glm.hpp>

#include "game/units/ToolType.h"

namespace engine {
class Scene;
}
class Unit;

class ICharacterLinks {
 public:
  virtual ~ICharacterLinks() = default;
  /// Keeps a walking character on the island: the default pulls it inside the current world's
  /// island radius (less half a unit) and puts it on the physics ground.
  virtual glm::vec3 ProjectAndLimit(engine::Scene& scene, const glm::vec3& position) const;
  /// The highest tool any evolver of the current world may reach: the world house's record, else
  /// the world's last tool.
  virtual ToolType MaxToolTypeUnlocked() const;
  /// The hero collected `amount` resources (mission progress).
  virtual void OnResourceCollected(int amount) { (void)amount; }
  /// The hero's tool evolved to `level`; `evolveCount` is the saved total of evolutions.
  virtual void OnWeaponEvolved(int level, int evolveCount);
  /// A floating damage number over `target`; `offset` is in canvas units.
  virtual void ShowDamage(Unit& target, float amount, const std::string& prefix, glm::vec2 offset, bool highlight,
                          float scale, bool damageToHero) {
    (void)target, (void)amount, (void)prefix, (void)offset, (void)highlight, (void)scale, (void)damageToHero;
  }
  /// Valueless fragments of the age burst from `position` (a hit character bleeding resources).
  virtual void BurstValuelessFragments(const glm::vec3& position, int count, float power) {
    (void)position, (void)count, (void)power;
  }

  /// The published links; none uses the defaults above.
  inline static ICharacterLinks* THIS = nullptr;
  static ICharacterLinks& Get() {
    static ICharacterLinks defaults;
    return THIS ? *THIS : defaults;
  }
};
