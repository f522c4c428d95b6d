#pragma once
// The unit objects the pools clone, registered under "<prefix><pool name>" for every unit key:
// the unit's component, its colliders, sensors and the anchor its model spawns under.
#include "engine/pool/TemplateRegistry.h"

void RegisterUnitTemplates(engine::TemplateRegistry& templates, const char* prefix);
