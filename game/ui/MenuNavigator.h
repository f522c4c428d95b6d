#pragma once
#include "game/foundation/Singleton.h"

// Moves between the full-screen menus and the game screen.
class MenuNavigator : public Singleton<MenuNavigator> {
};
