/*
 * Looks up a bonus by its 1-based level: with three values, level 3 reads values[2] and level 4
 * gives 0.
 */
#include "game/meta/MetaItemSo.h"

float MetaItemSo::BuffInfo::GetFinalValue(int level) const {
  if (level < 1 || level > static_cast<int>(values.size())) return 0.0f;
  return values[static_cast<std::size_t>(level - 1)];
}
