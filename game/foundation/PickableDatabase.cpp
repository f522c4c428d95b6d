#include "game/foundation/PickableDatabase.h"

void PickableDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<PickableType>(root["rows"], datas);
}
