#pragma once
// Every saved record class of the game, registered with the serializer under its type name.
#include <string>

struct SaveData;
struct WorldSaveData;

/// Registers the saved record classes and their fields. Safe to call any number of times (the
/// save manager, the game data loader and tests each make sure of it); call it on the main thread
/// before the first save is read or written.
void RegisterSaveRecords();

/// Why a record that parsed still cannot be played (a part the game dereferences is missing), or
/// "" when it is whole. A loader treats a record that fails this like a file that does not parse.
std::string CheckSaveData(const SaveData& data);
std::string CheckWorldSaveData(const WorldSaveData& data);
