/*
 * Turns each debug grant into one call of a flight callback; unset callbacks do nothing.
 */
#include "game/ui/GMPlane.h"
#ifndef NDEBUG

void GMPlane::AddResoure() {
  const int level = currentLevel ? currentLevel() : 1;
  if (collectRvResource) collectRvResource(10, level * freeRvResourcePerLevel);
}

void GMPlane::AddGem() {
  if (collectMeta) collectMeta(100, 100);
}
#endif
