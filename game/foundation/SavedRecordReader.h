#pragma once
// Authored copies of saved records (the first-launch save, world and room templates, the cinematic
// hero) are read by the save serializer itself, so content and save files can never disagree on
// the form of a record. Errors name the file, the key path of the record and the path inside it.
#include "game/foundation/DataReader.h"

struct SaveData;
class WorldData;
class RoomData;
class PlayerData;

void Read(const DataNode& node, SaveData& out);
void Read(const DataNode& node, WorldData& out);
void Read(const DataNode& node, RoomData& out);
void Read(const DataNode& node, PlayerData& out);
