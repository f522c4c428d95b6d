#pragma once
// The automation's unit objects: barracks, their workers and farms, registered under
// "<prefix><pool name>" over the generic unit templates.
#include "engine/pool/TemplateRegistry.h"

void RegisterWorkerTemplates(engine::TemplateRegistry& templates, const char* prefix);
