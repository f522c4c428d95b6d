#include "game/foundation/FarmDatabase.h"

void FarmDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<FarmType>(root["rows"], datas);
}
