/*
 * Passes the authored table to ReadTable, keyed by BarrackType, to fill datas.
 */
#include "game/foundation/BarrackDatabase.h"

void BarrackDatabase::Load(const DataNode& root) {
  ReadTable<BarrackType>(root, datas);
}
