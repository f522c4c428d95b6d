/*
 * Fills the rows through ReadTable, with ResourceType as the row enumeration.
 */
#include "game/foundation/ResourceDatabase.h"

void ResourceDatabase::Load(const DataNode& root) {
  ReadTable<ResourceType>(root, datas);
}
