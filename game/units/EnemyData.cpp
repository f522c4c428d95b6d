/*
 * Fills a discovered enemy's hit points from its tool's table row.
 */
#include "game/units/EnemyData.h"

#include "game/foundation/GameDataExtensions.h"

void EnemyData::OnDiscover() { hp = static_cast<float>(GameDataExtensions::EnemyBaseData(toolType).Health()); }
