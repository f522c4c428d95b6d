/*
 * Fills the rows through ReadTable, with RoomType as the row enumeration.
 */
#include "game/foundation/RoomDatabase.h"

void RoomDatabase::Load(const DataNode& root) {
  ReadTable<RoomType>(root, datas);
}
