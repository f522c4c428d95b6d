/*
 * Fills the effigy rows from an authored table through ReadTable.
 */
#include "game/foundation/EffigyDatabase.h"

void EffigyDatabase::Load(const DataNode& root) {
  ReadTable<EffigyType>(root, datas);
}
