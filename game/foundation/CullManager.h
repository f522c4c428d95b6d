#pragma once
#include "game/foundation/Singleton.h"

// Decides which units are in the camera's view, so the others return their visuals to the pools.
class CullManager : public Singleton<CullManager> {
};
