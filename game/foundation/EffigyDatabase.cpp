#include "game/foundation/EffigyDatabase.h"

void EffigyDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<EffigyType>(root["rows"], datas);
}
