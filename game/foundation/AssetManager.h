#pragma once
#include "game/foundation/Singleton.h"

// Loads models, sprites and music asynchronously for the pools and the world; published at boot.
class AssetManager : public Singleton<AssetManager> {
};
