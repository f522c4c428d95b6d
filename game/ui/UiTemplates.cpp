#include "game/ui/UiTemplates.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/ui/BarTemplates.h"
#include "game/ui/UIWaypoint.h"

namespace {

// A flying icon: never a pointer target, so icons in the air do not swallow taps meant for the
// buttons under them. The emitter sets its sprite, size and place when it takes one.
void BuildFlightImage(engine::GameObject& root) {
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Image>().SetRaycastTarget(false);
}

}  // namespace

void RegisterUiTemplates(engine::TemplateRegistry& templates, const char* prefix) {
  templates.RegisterTemplate(std::string(prefix) + std::string(PoolName(Pool::Image)), "Icon", BuildFlightImage);
  RegisterPoolTemplate(templates, prefix, Pool::UIWaypointWorker, UIWaypoint::Build);
  for (Pool key : BarPools())
    templates.RegisterTemplate(std::string(prefix) + std::string(PoolName(key)), std::string(PoolName(key)),
                               BarTemplate(key));
}
