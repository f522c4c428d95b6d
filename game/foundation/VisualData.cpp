/*
 * Answers the per-age lookups for the level being played: the static forms fetch the current level
 * index and pass it to the forms that take a level.
 */
#include "game/foundation/VisualData.h"

#include "game/foundation/Helper.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/SSingleton.h"

std::string_view VisualData::GlobalIconInser(int level) const {
  // No index is valid in an empty list, so it is answered first; otherwise level 1 reads entry 0.
  if (globalResourceIconInsers.empty()) return {};
  return Helper::SafeIndex(globalResourceIconInsers, level - 1);
}

std::string_view VisualData::GlobalIconInser() {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  return visual ? visual->GlobalIconInser(LevelManagerBase::CurrentLevelIndex()) : std::string_view{};
}

int VisualData::GlobalPickable() { return GlobalPickable(LevelManagerBase::CurrentLevelIndex()); }

// At level 3 this gives 3, while GlobalPickable gives 2.
int VisualData::GlobalFragment() { return GlobalFragment(LevelManagerBase::CurrentLevelIndex()); }
