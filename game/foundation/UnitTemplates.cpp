#include "game/foundation/UnitTemplates.h"

void RegisterUnitTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  (void)templates;
  (void)prefix;
}
