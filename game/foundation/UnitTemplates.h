#pragma once
// The unit objects the pools clone, registered under "<prefix><pool name>" for every unit key:
// the unit's component, its colliders, sensors and the anchor its model spawns under.
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/Pool.h"

/// Registers `factory` as the template of `key`'s pool, named "<prefix><pool name>".
void RegisterPoolTemplate(engine::TemplateRegistry& templates, const char* prefix, Pool key,
                          engine::Template::Factory factory);

void RegisterUnitTemplates(engine::TemplateRegistry& templates, const char* prefix);
