#include "game/units/PortalTemplates.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UnitTemplates.h"
#include "game/ui/KeyDisplay.h"
#include "game/ui/UiBuild.h"
#include "game/units/Portal.h"
#include "game/units/TimeClock.h"

namespace {

// The portal's footprint: the hero's sensor reaches it from beside the obstacle.
constexpr float kPortalRadius = 1.6f;
// The obstacle stands in the portal's middle: the hero walks up to it, never through it.
constexpr float kObstacleRadius = 0.8f;
// The clock over the game screen, above the counters and panels.
constexpr int kClockSortOrder = 60;
constexpr float kFaceRadius = 170.0f;
// The clock stands high on the screen, between the counters and the hero, so that the hero being
// pulled into the portal at the screen's middle stays in sight under it.
constexpr float kClockHeight = 0.75f;

// Crossed planks across the ring, nailed by two bars: the portal is shut.
std::shared_ptr<const engine::Mesh> ObstacleMesh() {
  engine::MeshBuilder builder;
  const glm::vec4 wood(0.43f, 0.30f, 0.2f, 1.0f);
  const glm::vec4 iron(0.3f, 0.3f, 0.33f, 1.0f);
  for (float angle : {35.0f, -35.0f}) {
    glm::mat4 plank = glm::translate(glm::mat4(1.0f), {0.0f, 1.9f, -0.05f});
    plank = glm::rotate(plank, glm::radians(angle), {0.0f, 0.0f, 1.0f});
    builder.Add(engine::MeshBuilder::Shape::Box, glm::scale(plank, {0.45f, 3.4f, 0.16f}), wood);
  }
  for (float height : {1.2f, 2.6f})
    builder.Add(engine::MeshBuilder::Shape::Box,
                glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, height, -0.16f}), {2.6f, 0.14f, 0.1f}), iron);
  return builder.Build();
}

void BuildPortal(engine::GameObject& root) {
  Portal& portal = root.AddComponent<Portal>();
  auto& collider = root.AddComponent<engine::CircleCollider>(kPortalRadius);
  collider.SetTrigger(true);
  portal.unitCollider = &collider;

  engine::GameObject& block = root.CreateChild("Obstacle");
  block.AddComponent<engine::CircleCollider>(kObstacleRadius);
  static const std::shared_ptr<const engine::Mesh> mesh = ObstacleMesh();
  block.AddComponent<engine::MeshRenderer>(mesh, std::make_shared<engine::Material>("PortalObstacle"));
  portal.obstacle = block;

  engine::GameObject& way = root.CreateChild("WayPointTarget");
  way.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  portal.wayPointTarget = way;
  // Gentle while the clock opens, strongest as it reaches the next age, holding to the end.
  portal.forceCurve.keys = {{0.0f, 0.0f}, {0.25f, 0.15f}, {1.0f, 0.6f}, {1.25f, 1.0f}, {2.25f, 1.4f}};
}

void BuildKeyDisplay(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({220.0f, 100.0f});
  rect.SetPivot({0.5f, 0.0f});
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetMode(engine::CanvasRenderMode::WorldSpace);
  KeyDisplay& display = root.AddComponent<KeyDisplay>();
  display.canvas = &canvas;
  engine::GameObject& panel = UiChild(root, "Panel");
  panel.GetComponent<engine::RectTransform>()->Stretch();
  UiPanel(panel, {0.07f, 0.07f, 0.11f, 0.82f}).SetRaycastTarget(false);
  display.punchPivot = panel;
  engine::GameObject& icon = UiChild(panel, "Icon");
  icon.GetComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f},
                                                    {76.0f, 76.0f});
  auto& image = icon.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  display.icon = &image;
  engine::GameObject& label = UiChild(panel, "Amount");
  label.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {45.0f, 0.0f},
                                                     {-90.0f, 0.0f});
  engine::Text& amount = UiLabel(label, 60.0f, engine::TextAnchor::MiddleCenter);
  amount.SetOutline(true, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f);
  display.amountTMP = &amount;
}

// An arm: a bar standing on the face's centre, turned about it.
engine::GameObject& Arm(engine::GameObject& face, const char* name, float length, float width, const glm::vec4& colour) {
  engine::GameObject& arm = UiChild(face, name);
  arm.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                                   {width, length});
  arm.AddComponent<engine::Image>().SetColor(colour);
  return arm;
}

void BuildTimeClock(engine::GameObject& root) {
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.Stretch();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortOrder(kClockSortOrder);
  root.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  TimeClock& clock = root.AddComponent<TimeClock>();
  clock.canvas = &canvas;

  engine::GameObject& maskObject = UiChild(root, "Mask");
  auto& maskRect = *maskObject.GetComponent<engine::RectTransform>();
  maskRect.Place({0.5f, kClockHeight}, {0.5f, kClockHeight}, {0.5f, 0.5f}, {0.0f, 0.0f},
                 {TimeClock::kMaskSize, TimeClock::kMaskSize});
  UiPanel(maskObject, {0.1f, 0.08f, 0.16f, 0.85f}, 220).SetRaycastTarget(false);
  clock.mask = &maskRect;

  engine::GameObject& pivot = UiChild(maskObject, "ScalePivot");
  pivot.GetComponent<engine::RectTransform>()->Stretch();
  clock.scalePivot = pivot;
  engine::GameObject& face = UiChild(pivot, "Face");
  face.GetComponent<engine::RectTransform>()->Stretch(30.0f);
  engine::Image& faceImage = face.AddComponent<engine::Image>();
  faceImage.SetSprite(engine::Sprite::Disc(64));
  faceImage.SetColor({1.0f, 0.97f, 0.88f, 1.0f});
  faceImage.SetRaycastTarget(false);
  // Tick p marks the level ticks − p, at that level's angle: PunchTick counts from the end.
  for (int p = 0; p < TimeClock::kTicks; ++p) {
    engine::GameObject& tick = UiChild(face, "Tick");
    const float degrees = TimeClock::Index2Angle(TimeClock::kTicks - p);
    const float radians = glm::radians(-degrees);
    tick.GetComponent<engine::RectTransform>()->Place(
        {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kFaceRadius * std::sin(radians), kFaceRadius * std::cos(radians)},
        {14.0f, 34.0f});
    tick.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    tick.AddComponent<engine::Image>().SetColor({0.36f, 0.25f, 0.22f, 1.0f});
    clock.ticks.emplace_back(tick);
  }
  clock.longArm = Arm(face, "LongArm", 150.0f, 12.0f, {0.13f, 0.13f, 0.13f, 1.0f});
  clock.shortArm = Arm(face, "ShortArm", 100.0f, 18.0f, {0.85f, 0.55f, 0.1f, 1.0f});
  engine::GameObject& label = UiChild(root, "Time");
  label.GetComponent<engine::RectTransform>()->Place({0.5f, kClockHeight}, {0.5f, kClockHeight}, {0.5f, 1.0f},
                                                     {0.0f, -TimeClock::kMaskSize * 0.5f - 20.0f}, {700.0f, 110.0f});
  engine::Text& time = UiLabel(label, 72.0f, engine::TextAnchor::MiddleCenter);
  time.SetOutline(true, {0.0f, 0.0f, 0.0f, 1.0f}, 4.0f);
  clock.timeTMP = &time;
  // Slow out of the age left, fast through the centuries, slow into the next.
  clock.smoothCurve.keys = {{0.0f, 0.0f}, {0.2f, 0.08f}, {0.5f, 0.5f}, {0.8f, 0.92f}, {1.0f, 1.0f}};
}

}  // namespace

void RegisterPortalTemplates(engine::TemplateRegistry& templates, const char* unitPrefix, const char* uiPrefix) {
  RegisterPoolTemplate(templates, unitPrefix, Pool::Portal, BuildPortal);
  RegisterPoolTemplate(templates, uiPrefix, Pool::KeyDisplay, BuildKeyDisplay);
  RegisterPoolTemplate(templates, uiPrefix, Pool::TimeClock, BuildTimeClock);
}
