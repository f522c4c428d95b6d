/*
 * Fills the rows through ReadTable, with PickableType as the row enumeration.
 */
#include "game/foundation/PickableDatabase.h"

void PickableDatabase::Load(const DataNode& root) {
  ReadTable<PickableType>(root, datas);
}
