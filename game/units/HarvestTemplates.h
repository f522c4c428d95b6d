#pragma once
// The harvest's unit objects: resource nodes and the fragments they drop, registered under
// "<prefix><pool name>" after the generic unit templates, which they replace.
#include "engine/pool/TemplateRegistry.h"

void RegisterHarvestTemplates(engine::TemplateRegistry& templates, const char* prefix);
