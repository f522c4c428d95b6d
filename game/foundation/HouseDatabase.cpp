#include "game/foundation/HouseDatabase.h"

void HouseDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<void>(root["rows"], datas);
}
