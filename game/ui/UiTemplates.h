#pragma once
// The interface's pooled objects, registered under "<prefix><pool name>" for the pool manager:
// the small image every icon flight is made of (Pool::Image), the bars that float over units and
// the screen marker that points at a full worker or farm (Pool::UIWaypointWorker).
#include "engine/pool/TemplateRegistry.h"

void RegisterUiTemplates(engine::TemplateRegistry& templates, const char* prefix);
