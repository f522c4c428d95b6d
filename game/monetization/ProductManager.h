#pragma once
#include "game/foundation/Singleton.h"

// The offers and products the shop sells.
class ProductManager : public Singleton<ProductManager> {
};
