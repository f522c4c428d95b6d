#pragma once
#include "game/foundation/Singleton.h"

// Sets up the look of the current age's environment when a world loads.
class EnvironmentCustomizer : public Singleton<EnvironmentCustomizer> {
};
