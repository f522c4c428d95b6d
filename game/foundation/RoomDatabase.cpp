#include "game/foundation/RoomDatabase.h"

void RoomDatabase::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"rows"});
  ReadKeyedRows<RoomType>(root["rows"], datas);
}
