#pragma once
#include "game/foundation/Singleton.h"

// Short messages shown over the game (refusals, notices).
class Toast : public Singleton<Toast> {
};
