#include "game/foundation/CollectableDatabase.h"

void CollectableDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<CollectableType>(root["rows"], datas);
}
