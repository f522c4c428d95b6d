#pragma once
#include "game/foundation/Singleton.h"

// Hands out pooled units, models, bars and effects by pool key; published at boot.
class PoolManager : public Singleton<PoolManager> {
};
