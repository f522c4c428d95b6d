#include "game/foundation/VisualData.h"

#include "game/foundation/Helper.h"

std::string_view VisualData::GlobalIconInser(int level) const {
  if (globalResourceIconInsers.empty()) return {};
  return Helper::SafeIndex(globalResourceIconInsers, level - 1);
}
