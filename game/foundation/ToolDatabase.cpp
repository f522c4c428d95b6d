#include "game/foundation/ToolDatabase.h"

std::function<float()> ToolDatabase::EconomyMultiplier;

int ToolDatabase::ToolData::Required(float economyMultiplier) const {
  // Truncation toward zero of the single-precision product: 1.5 x 15 is 22, 0.333 x 100 is 33.
  const float product = economyMultiplier * static_cast<float>(require);
  return static_cast<int>(product);
}

int ToolDatabase::ToolData::Required() const {
  return Required(EconomyMultiplier ? EconomyMultiplier() : 1.0f);
}

void ToolDatabase::Load(const DataNode& root) {
  ReadTable<ToolType>(root, datas);
}
