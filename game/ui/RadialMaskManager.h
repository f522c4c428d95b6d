#pragma once
#include "game/foundation/Singleton.h"

// The circular reveal mask of screen transitions.
class RadialMaskManager : public Singleton<RadialMaskManager> {
};
