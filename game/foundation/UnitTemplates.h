#pragma once
// The unit objects the pools clone, registered under "<prefix><pool name>": the unit's component,
// its colliders, sensors and the anchor its model spawns under. Each subsystem registers its own
// units' (RegisterRivalTemplates, RegisterWorkerTemplates, RegisterHarvestTemplates, ...); this file
// holds the rooms', outposts', house's and discovery points', and calls the ones that share its
// prefix alone.
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/Pool.h"

/// Registers `factory` as the template of `key`'s pool, named "<prefix><pool name>".
void RegisterPoolTemplate(engine::TemplateRegistry& templates, const char* prefix, Pool key,
                          engine::Template::Factory factory);

void RegisterUnitTemplates(engine::TemplateRegistry& templates, const char* prefix);
