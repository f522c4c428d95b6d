#include "game/units/HeroObject.h"

void AddHero(engine::Scene& scene, engine::GameObject& parent, World& world) {
  (void)scene;
  (void)parent;
  (void)world;
}
