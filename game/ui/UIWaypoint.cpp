#include "game/ui/UIWaypoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiBuild.h"
#include "game/world/Fillable.h"

namespace {

constexpr glm::vec4 kRing{0.16f, 0.11f, 0.04f, 1.0f};
constexpr float kIconSide = 58.0f;
constexpr float kArrowSide = 40.0f;
// How quickly the arrow turns to a new heading (fraction of the way per second of real time).
constexpr float kTurnRate = 18.0f;
// World units above a unit's feet that the marker points at.
constexpr float kAboveUnit = 3.4f;
// Canvas units between the marker's centre and the anchor of the bar under it: half the disc,
// half a bar's panel and a little air.
constexpr float kClearOfBar = UIWaypoint::kSize * 0.5f + 24.0f + 8.0f;
constexpr float kPunchSeconds = 0.3f;

engine::Camera* GameCamera() {
  CameraManager* cameras = CameraManager::THIS;
  return cameras ? cameras->gameCamera.Get() : nullptr;
}

// The signed angle in degrees from straight down to `d`, counter-clockwise on the screen.
float AngleFromDown(const glm::vec2& d) {
  return glm::degrees(std::atan2(d.x, -d.y));
}

float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

}  // namespace

void UIWaypoint::Build(engine::GameObject& root) { BuildLook(root, root.AddComponent<UIWaypoint>(), Look{}); }

void UIWaypoint::BuildLook(engine::GameObject& root, UIWaypoint& waypoint, const Look& look) {
  auto* rect = root.GetComponent<engine::RectTransform>();
  if (!rect) rect = &root.AddComponent<engine::RectTransform>();
  rect->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kSize, kSize});
  // In view, the arrow comes down to the unit's head instead of covering it.
  waypoint.offset = glm::vec3(0.0f, kAboveUnit, 0.0f);
  waypoint.iconName = look.iconName;

  // The arrow sits under the disc and turns with its pivot, so it always points at the unit.
  engine::GameObject& pivot = UiChild(root, "ArrowPivot");
  pivot.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  engine::GameObject& arrow = UiChild(pivot, "Arrow");
  arrow.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {0.0f, -(kArrowReach - kArrowSide * 0.5f)}, {kArrowSide, kArrowSide});
  engine::Image& arrowImage = arrow.AddComponent<engine::Image>();
  arrowImage.SetSprite(engine::Sprite::Disc(16));
  waypoint.arrow = &arrowImage;
  // The drawn arrow points up: turned over, it points away from the disc, down at the unit.
  arrow.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  arrowImage.SetColor(kRing);
  arrowImage.SetRaycastTarget(false);
  waypoint.arrowPivot = &pivot;

  engine::GameObject& ring = UiChild(root, "Ring");
  ring.GetComponent<engine::RectTransform>()->Stretch();
  engine::Image& ringImage = ring.AddComponent<engine::Image>();
  ringImage.SetSprite(engine::Sprite::Disc(48));
  ringImage.SetColor(kRing);
  ringImage.SetRaycastTarget(false);
  engine::GameObject& disc = UiChild(root, "Disc");
  disc.GetComponent<engine::RectTransform>()->Stretch(6.0f);
  engine::Image& discImage = disc.AddComponent<engine::Image>();
  discImage.SetSprite(engine::Sprite::Disc(48));
  discImage.SetColor(look.disc);
  discImage.SetRaycastTarget(false);
  engine::GameObject& iconObject = UiChild(root, "Icon");
  iconObject.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                          {kIconSide, kIconSide});
  engine::Image& iconImage = iconObject.AddComponent<engine::Image>();
  iconImage.SetRaycastTarget(false);
  waypoint.icon = &iconImage;
}

void UIWaypoint::PointTo(engine::Transform& target) {
  target_ = target.Owner().GetHandle();
  if (UIManager* ui = UIManager::THIS)
    if (engine::RectTransform* canvas = ui->waypointCanvas.Get()) GetTransform().SetParent(&canvas->GetTransform(), false);
  // The sprites are read here, not when the marker is built: a marker made with the game screen
  // comes before the interface's icons are drawn.
  const engine::UiSystem* system = GetScene().GetSystem<engine::UiSystem>();
  if (engine::Image* image = icon.Get()) {
    const SaveManagerCore* saves = SaveManagerCore::THIS;
    const int level = saves && saves->SaveData ? saves->SaveData->level : 1;
    const std::string name = iconName.empty() ? "resource" + std::to_string(level) : iconName;
    if (const engine::Sprite* sprite = system ? system->FindIcon(name) : nullptr) image->SetSprite(*sprite);
  }
  if (engine::Image* image = arrow.Get())
    if (const engine::Sprite* sprite = system ? system->FindIcon("arrow") : nullptr) image->SetSprite(*sprite);
  Owner().SetActive(true);
  SetEnabled(true);
  Move(true);
}

void UIWaypoint::Hide() {
  target_.Reset();
  punch_.Kill();
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  Owner().SetActive(false);
}

void UIWaypoint::Punch(float amount, int repeat) {
  punch_.Kill();
  engine::Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(1.0f));
  punch_ = GetScene().Tweens().PunchScale(t, glm::vec3(amount, amount, 0.0f), kPunchSeconds, 1, 1.0f).SetLoops(repeat).SetUnscaled();
}

float UIWaypoint::CanvasScale() const {
  const auto* rect = Owner().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  return canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

glm::vec2 UIWaypoint::ScreenAim() const {
  const engine::GameObject* target = target_.Get();
  const engine::Camera* camera = GameCamera();
  if (!target || !camera) return glm::vec2(0.0f);
  const float scale = CanvasScale();
  const glm::vec2 size(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
  // A point behind the camera is seen mirrored through its centre.
  auto onCanvas = [&](const glm::vec3& world, bool& behind) {
    glm::vec3 screen = camera->WorldToScreenPoint(world);
    behind = screen.z < 0.0f;
    if (behind) screen = glm::vec3(size - glm::vec2(screen), -screen.z);
    return glm::vec2(screen) / scale;
  };
  bool behind = false;
  glm::vec2 p = onCanvas(target->GetTransform().Position() + offset, behind);
  // Over a unit showing a bar (a structure's stands higher than a worker's), the marker's disc
  // stands clear above the bar, whose numbers it would hide.
  if (const auto* unit = target->GetComponent<Fillable>(); unit && unit->ProgressBar() && !behind)
    if (const engine::Transform* bar = unit->GetProgressBarRenderTarget(); bar && bar != &target->GetTransform()) {
      bool barBehind = false;
      const glm::vec2 b = onCanvas(bar->Position(), barBehind);
      if (!barBehind) p.y = std::max(p.y, b.y + kClearOfBar);
    }
  return p;
}

glm::vec2 UIWaypoint::CanvasPosition() const {
  const auto* rect = Owner().GetComponent<engine::RectTransform>();
  return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

void UIWaypoint::LateUpdate() {
  if (target_.IsNull()) return;
  if (!target_.Get()) {
    Hide();  // the unit went away without taking its marker back
    return;
  }
  Move(false);
}

void UIWaypoint::Move(bool immediate) {
  engine::GameObject* target = target_.Get();
  const engine::Camera* camera = GameCamera();
  auto* rect = Owner().GetComponent<engine::RectTransform>();
  if (!target || !camera || !rect) return;
  const glm::vec2 p = ScreenAim();
  const glm::vec2 extent =
      glm::vec2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())) / CanvasScale();
  // Clamped into the screen less its margins (an extent too small for them holds the middle).
  const glm::vec2 low(std::min(kEdgeMargin, extent.x * 0.5f), std::min(kEdgeMargin, extent.y * 0.5f));
  const glm::vec2 high = extent - low;
  const glm::vec2 at = glm::clamp(p, low, high);
  rect->SetAnchoredPosition(at);
  OnMove();

  if (!rotate) return;
  const glm::vec2 d = p - at;
  const float wanted = glm::length(d) >= 1.0f ? AngleFromDown(d) : 0.0f;
  const float t = immediate ? 1.0f : std::clamp(GetTime().UnscaledDeltaTime() * kTurnRate, 0.0f, 1.0f);
  angle_ = WrapDegrees(angle_ + WrapDegrees(wanted - angle_) * t);
  if (engine::GameObject* pivot = arrowPivot.Get())
    pivot->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::vec3(0.0f, 0.0f, 1.0f)));
}
