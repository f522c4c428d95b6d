/*
 * Both forms of AgeTime pass the signed year to Time2AgeName and differ only in supplying a
 * localize callback.
 */
#include "game/foundation/LevelVisualData.h"

#include "game/foundation/GameDataExtensions.h"

std::string LevelVisualData::AgeTime(const std::function<std::string(std::string_view key)>& localize) const {
  return GameDataExtensions::Time2AgeName(time, localize);
}

std::string LevelVisualData::AgeTime() const { return GameDataExtensions::Time2AgeName(time); }
