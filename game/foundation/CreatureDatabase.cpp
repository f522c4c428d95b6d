/*
 * Loads the creature rows and computes run speed, reading the live multiplier on each call, so a
 * changed tunable applies from the next call.
 */
#include "game/foundation/CreatureDatabase.h"

#include <cmath>

#include "game/foundation/DVR.h"

float CreatureDatabase::CreatureData::RunSpeed(double speedMultiplier) const {
  return static_cast<float>(speedMultiplier) * runSpeed;
}

float CreatureDatabase::CreatureData::RunSpeed() const { return RunSpeed(DVR::CreatureSpeed()->Value()); }

void CreatureDatabase::Load(const DataNode& root) {
  ReadTable<CreatureType>(root, datas);
}
