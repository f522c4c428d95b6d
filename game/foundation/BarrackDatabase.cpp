#include "game/foundation/BarrackDatabase.h"

void BarrackDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<BarrackType>(root["rows"], datas);
}
