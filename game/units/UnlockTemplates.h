#pragma once
// The unit objects of a room's unlockers and of the upgrade pads, and the pad's look, registered
// under "<prefix><pool name>" after the generic unit templates, which they replace.
#include "engine/pool/TemplateRegistry.h"

void RegisterUnlockTemplates(engine::TemplateRegistry& templates, const char* unitPrefix, const char* modelPrefix);
