#include "game/foundation/OutpostDatabase.h"

void OutpostDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<OutpostType>(root["rows"], datas);
}
