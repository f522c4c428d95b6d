#pragma once
// The templates of the exit portal and what it shows: the portal unit with its obstacle, the sign
// of its key locks and the time-travel clock.
#include "engine/pool/TemplateRegistry.h"

/// Registers the portal's unit under `unitPrefix` and its key sign and clock under `uiPrefix`,
/// replacing whatever was registered under those keys before.
void RegisterPortalTemplates(engine::TemplateRegistry& templates, const char* unitPrefix, const char* uiPrefix);
