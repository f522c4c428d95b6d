#pragma once
// What farms and barracks show alike while they are still locked or being built: the grow and
// confetti the first time they can take deposits, and the bar's texts for a locked building.
#include <string>

class Building;

namespace BuildingLook {

/// The first time `building` can take deposits (its saved `popped` flag is false): marks it and,
/// after `delay` s, grows the model from 0 to 1 in 0.5 s with confetti, the unlock particle and
/// sound (`pitch`).
void PopOnce(Building& building, float delay, float pitch);
/// The bar of a building that cannot take deposits yet: empty, with the age it needs and `name`.
void ShowLocked(Building& building, const std::string& nameKey);
/// The status text while the hero touches a locked building (`touching`) or after it left.
void ShowLockedTouch(Building& building, const std::string& nameKey, bool touching);
/// The localized text of `key`.
std::string Text(const std::string& key);

}  // namespace BuildingLook
