#pragma once
// Casts units to one of their classes, deciding once per concrete class. The bot asks the same
// question of every unit every frame (is it a character? a zoner?), and a dynamic_cast walks the
// class tree comparing class names each time; the answer for a class never changes.
#include <cstddef>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/world/Unit.h"

template <class T>
class UnitCast {
 public:
  /// The unit as a T, or null when it is none (or when there is no unit).
  const T* operator()(const Unit* unit) const {
    if (!unit) return nullptr;
    const std::type_info* type = &typeid(*unit);
    const char* at = reinterpret_cast<const char*>(unit);
    for (const auto& [seen, offset] : known_)
      if (seen == type) return offset ? reinterpret_cast<const T*>(at + *offset) : nullptr;
    const T* cast = dynamic_cast<const T*>(unit);
    std::optional<std::ptrdiff_t> offset;
    if (cast) offset = reinterpret_cast<const char*>(cast) - at;
    known_.emplace_back(type, offset);
    return cast;
  }

 private:
  // A class's layout is fixed, so the step from its unit part to its T part is too.
  mutable std::vector<std::pair<const std::type_info*, std::optional<std::ptrdiff_t>>> known_;
};
