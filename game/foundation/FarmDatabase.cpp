/*
 * Fills the farm rows from authored JSON, indexed by `FarmType`.
 */
#include "game/foundation/FarmDatabase.h"

void FarmDatabase::Load(const DataNode& root) {
  ReadTable<FarmType>(root, datas);
}
