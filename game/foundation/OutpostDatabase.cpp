/*
 * Loads the outpost table through ReadTable with OutpostType as the row key.
 */
#include "game/foundation/OutpostDatabase.h"

void OutpostDatabase::Load(const DataNode& root) {
  ReadTable<OutpostType>(root, datas);
}
