/*
 * Turns authored hit points into scaled ones, asking for the remote multiplier on each call
 * without an argument, and loads rows through the shared table reader.
 */
#include "game/foundation/EnemyDatabase.h"

#include <cmath>

#include "game/foundation/DVR.h"

int EnemyDatabase::EnemyData::Health(double healthMultiplier) const {
  const float product = static_cast<float>(healthMultiplier * hp);
  return static_cast<int>(std::ceil(product));
}

int EnemyDatabase::EnemyData::Health() const { return Health(DVR::EnemyHealth()->Value()); }

void EnemyDatabase::Load(const DataNode& root) {
  ReadTable<ToolType>(root, datas);
}
