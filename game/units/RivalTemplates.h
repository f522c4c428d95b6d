#pragma once
// The unit objects of the world's opponents and animals (rival evolvers, creatures, the chest
// carrier, the opening scene's gun), registered under "<prefix><pool name>" over the stand-ins of their keys.
#include "engine/pool/TemplateRegistry.h"

void RegisterRivalTemplates(engine::TemplateRegistry& templates, const char* prefix);
