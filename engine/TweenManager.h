#pragma once
// The scene's tween manager; its home is engine/tween/.
#include "engine/tween/TweenManager.h"
