/*
 * Loads the house table through ReadTable with void, since rows follow the level rather than an
 * enum.
 */
#include "game/foundation/HouseDatabase.h"

void HouseDatabase::Load(const DataNode& root) {
  ReadTable<void>(root, datas);
}
