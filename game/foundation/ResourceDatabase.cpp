#include "game/foundation/ResourceDatabase.h"

void ResourceDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<ResourceType>(root["rows"], datas);
}
