// The save loader reads records without the game's tables. Record members that look values up
// in the tables are defined here with neutral answers, so the fuzz build links the record classes
// alone instead of the whole game. A record that gains a member defined in a .cpp that reads the
// tables shows up as an undefined reference in this build: add its stand-in here.
#include "game/units/BarrackData.h"
#include "game/units/EffigyData.h"
#include "game/units/EnemyData.h"
#include "game/units/FarmData.h"
#include "game/units/ResourceData.h"
#include "game/world/OutpostData.h"
#include "game/world/RoomData.h"

int RoomData::Max() const { return 0; }

int OutpostData::Max() const { return 0; }
float OutpostData::MinVisionRadius() const { return 0.0f; }
FragmentType OutpostData::RequestedFragmentType() const { return FragmentType{}; }
float OutpostData::CurrentVisionRadius() const { return 0.0f; }

int ResourceData::Max() const { return 0; }

int BarrackData::Max() const { return 0; }
int FarmData::Max() const { return 0; }
int EffigyData::Max() const { return 0; }
int EffigyData::TotalCurrent(EffigyType) { return 0; }
void EnemyData::OnDiscover() {}
