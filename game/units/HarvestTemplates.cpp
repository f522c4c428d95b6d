#include "game/units/HarvestTemplates.h"

void RegisterHarvestTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  (void)templates;
  (void)prefix;
}
