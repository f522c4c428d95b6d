#include "game/foundation/ToolDatabase.h"

#include "game/foundation/GameManager.h"

int ToolDatabase::ToolData::Required(float economyMultiplier) const {
  // Truncation toward zero of the single-precision product: 1.5 x 15 is 22, 0.333 x 100 is 33.
  const float product = economyMultiplier * static_cast<float>(require);
  return static_cast<int>(product);
}

int ToolDatabase::ToolData::Required() const {
  return Required(GameManager::CurrentRoomEconomyMultiplier());
}

void ToolDatabase::Load(const DataNode& root) {
  ReadTable<ToolType>(root, datas);
}
