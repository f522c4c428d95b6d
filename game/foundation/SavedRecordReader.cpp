#include "game/foundation/SavedRecordReader.h"

#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveRecords.h"
#include "game/units/PlayerData.h"
#include "game/world/RoomData.h"
#include "game/world/WorldData.h"

namespace {

template <class T>
void ReadRecord(const DataNode& node, T& out) {
  if (!node.Exists() || !node.ExpectObject()) return;
  RegisterSaveRecords();
  const auto result = engine::serialization::Read(node.Value()->dump(), out);
  if (!result) node.Fail("does not fit the saved record: " + result.error);
  // A save from a newer build may hold values this one does not know; authored content may not.
  for (const std::string& note : result.notes) node.Fail("does not fit the saved record: " + note);
}

}  // namespace

void Read(const DataNode& node, SaveData& out) { ReadRecord(node, out); }
void Read(const DataNode& node, WorldData& out) { ReadRecord(node, out); }
void Read(const DataNode& node, RoomData& out) { ReadRecord(node, out); }
void Read(const DataNode& node, PlayerData& out) { ReadRecord(node, out); }
