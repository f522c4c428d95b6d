/*
 * Builds the prefabs for two kinds of deposit spot and files them in the template registry. Two
 * builders make the gameplay objects, each a unit component with a trigger circle, and a third
 * makes the flat canvas that serves as the upgrade pad's look. The builders run through the
 * registry, so each works only on the root it is handed and shares nothing with the others but the
 * constants. The unit objects and the pad's look go under separate prefixes.
 */
#include "game/units/UnlockTemplates.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/ui/UiBuild.h"
#include "game/units/Unlocker.h"
#include "game/units/Upgrader.h"
#include "game/world/EnableGrow.h"
#include "game/world/ModelAnimators.h"

namespace {

// The same footprint as the building it stands for, so the hero deposits from the same place.
constexpr float kUnlockerRadius = 1.6f;
constexpr float kUnlockerBarHeight = 1.6f;
// The pad the hero stands on.
constexpr float kUpgraderRadius = 0.9f;
// The pad's face: pixels on a canvas laid flat on the ground, at this many metres per pixel.
constexpr float kPadPixels = 240.0f;
// Gives a face 240 × 0.008 = 1.92 m across, just wider than the 1.8 m trigger circle (radius 0.9),
// so the drawn disc roughly marks where the hero has to stand. Change the radius and this scale
// together.
constexpr float kPadScale = 0.008f;
constexpr float kPadGrowSeconds = 0.35f;

// No model is built here: Unlocker::GetSpawnKey names the model of the building to come, so the
// root needs only its collider and a point for the bar.
void BuildUnlocker(engine::GameObject& root) {
  Unlocker& unlocker = root.AddComponent<Unlocker>();
  auto& collider = root.AddComponent<engine::CircleCollider>(kUnlockerRadius);
  // A trigger reports overlaps without blocking movement, so the hero can walk into the circle.
  collider.SetTrigger(true);
  unlocker.unitCollider = &collider;
  engine::GameObject& bar = root.CreateChild("BarTarget");
  bar.GetTransform().SetLocalPosition({0.0f, kUnlockerBarHeight, 0.0f});
  unlocker.progressTarget = bar;
}

void BuildUpgrader(engine::GameObject& root) {
  Upgrader& upgrader = root.AddComponent<Upgrader>();
  auto& collider = root.AddComponent<engine::CircleCollider>(kUpgraderRadius);
  collider.SetTrigger(true);
  upgrader.unitCollider = &collider;
}

// A ring on the ground that fills clockwise, with the building's upgrade text across it; it pops
// up each time it is shown.
void BuildUpgraderCanvas(engine::GameObject& root) {
  UnitModel& parts = AttachModelParts(root);
  engine::GameObject& grow = root.CreateChild("Grow");
  EnableGrow& popUp = grow.AddComponent<EnableGrow>();
  popUp.duration = kPadGrowSeconds;
  engine::GameObject& face = UiChild(grow, "Face");
  auto& rect = *face.GetComponent<engine::RectTransform>();
  rect.SetSizeDelta({kPadPixels, kPadPixels});
  // Lifted 3 cm so that the face does not lie in the same plane as the ground and flicker against
  // it.
  face.GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
  face.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  face.GetTransform().SetLocalScale(glm::vec3(kPadScale));
  face.AddComponent<engine::Canvas>().SetMode(engine::CanvasRenderMode::WorldSpace);
  engine::GameObject& back = UiChild(face, "Back");
  back.GetComponent<engine::RectTransform>()->Stretch();
  engine::Image& disc = back.AddComponent<engine::Image>();
  disc.SetSprite(engine::Sprite::Disc(64));
  disc.SetColor({0.08f, 0.08f, 0.12f, 0.7f});
  disc.SetRaycastTarget(false);
  engine::GameObject& fillParent = UiChild(face, "FillParent");
  fillParent.GetComponent<engine::RectTransform>()->Stretch();
  engine::GameObject& fill = UiChild(fillParent, "Fill");
  fill.GetComponent<engine::RectTransform>()->Stretch();
  engine::Image& ring = fill.AddComponent<engine::Image>();
  ring.SetSprite(engine::Sprite::Ring(64, 14));
  ring.SetColor({0.35f, 0.9f, 0.4f, 1.0f});
  ring.SetType(engine::Image::Type::Filled);
  ring.SetFillMethod(engine::Image::FillMethod::Radial360);
  // Starts empty, so a new pad shows no progress until its fill amount is set.
  ring.SetFillAmount(0.0f);
  ring.SetRaycastTarget(false);
  engine::GameObject& label = UiChild(face, "Label");
  label.GetComponent<engine::RectTransform>()->Stretch(30.0f);
  engine::Text& text = UiLabel(label, 36.0f, engine::TextAnchor::MiddleCenter);
  text.SetOutline(true, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f);
  // Publishes the pieces through the model parts, so other code can reach the ring, its parent and
  // the label without searching the hierarchy by name.
  parts.fillImage = &ring;
  parts.fillParent = fillParent;
  parts.label = &text;
}

}  // namespace

void RegisterUnlockTemplates(engine::TemplateRegistry& templates, const char* unitPrefix, const char* modelPrefix) {
  RegisterPoolTemplate(templates, unitPrefix, Pool::Unlocker, BuildUnlocker);
  RegisterPoolTemplate(templates, unitPrefix, Pool::Upgrader, BuildUpgrader);
  RegisterPoolTemplate(templates, modelPrefix, Pool::UpgraderCanvas, BuildUpgraderCanvas);
}
