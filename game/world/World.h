#pragma once
#include "game/foundation/Singleton.h"

// The registry of the loaded world's units, with its spawning and one-second tick.
class World : public Singleton<World> {
};
