/*
 * Passes the authored table to ReadTable, keyed by CollectableType, to fill datas.
 */
#include "game/foundation/CollectableDatabase.h"

void CollectableDatabase::Load(const DataNode& root) {
  ReadTable<CollectableType>(root, datas);
}
