#pragma once
#include "game/foundation/Singleton.h"

// The game-screen hub: counters, flying reward icons and the world-load hooks of the interface.
class UIManager : public Singleton<UIManager> {
};
