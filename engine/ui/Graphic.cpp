/*
 * Finds the RectTransform beside a graphic on the same object.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const { return Owner().GetComponent<RectTransform>(); }

}  // namespace engine
