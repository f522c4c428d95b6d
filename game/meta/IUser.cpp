#include "game/meta/IUser.h"

float IUser::GetFinalValue(MetaItemSo::BuffType buffType, float buffInGameMultiplier) {
  return GetBaseValue(buffType) + GetBuffValue(buffType) * buffInGameMultiplier;
}

float IUser::GetBuffValue(MetaItemSo::BuffType buffType) {
  const std::vector<float>& values = InventoryData().FinalBuffedValues;
  const int index = static_cast<int>(buffType);
  // A record written with fewer entries than there are buff types reads 0 for the rest.
  return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : 0.0f;
}

std::vector<MetaItemSo::BuffType> AllBuffTypes() {
  std::vector<MetaItemSo::BuffType> types;
  for (int i = 0; i < EnumCount<MetaItemSo::BuffType>(); ++i) types.push_back(static_cast<MetaItemSo::BuffType>(i));
  return types;
}
