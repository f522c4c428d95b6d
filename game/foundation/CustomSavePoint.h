#pragma once
#include "game/foundation/SaveData.h"

// A designer's saved game kept as an asset, to start a test run from a chosen point of progress.
struct CustomSavePoint {
  SaveData saveData;
};
