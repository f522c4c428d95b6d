/*
 * Stretches a pulsing ribbon over the ground from this object to a target and rebuilds its mesh
 * each frame while it is shown. SetTarget resets the weights and starts a tween that drives
 * `posWeight_` from 0 to 1. LateUpdate turns that weight into a tip, samples the ground up to it,
 * and hands the path to the mesh builder and the tint to the material. Hide drops the target and
 * the tween, and also runs when the target disappears or the component is disabled.
 */
#include "game/ui/TerrainWaypoint.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/ui/EnvironmentCustomizer.h"

namespace {

// Length of the faded ends of the ribbon, in world units (at most a third of the ribbon each).
constexpr float kEndFade = 0.6f;
// Opacity between the pattern's pulses.
constexpr float kGapAlpha = 0.3f;

// Without an environment the point keeps its own height and just gets the lift.
glm::vec3 OnGround(glm::vec3 point, float lift) {
  if (EnvironmentCustomizer* environment = EnvironmentCustomizer::THIS) point = environment->Project(point);
  point.y += lift;
  return point;
}

// 0 → 1 → 0 as t runs over 0 … 2, repeating.
float PingPong(float t) {
  // The sign is dropped first because fmod keeps it. An input of 1.5 gives 0.5, and 2.3 gives 0.3.
  const float m = std::fmod(std::fabs(t), 2.0f);
  return m <= 1.0f ? m : 2.0f - m;
}

// A soft pulse per repeat: full at whole numbers of `phase`, faint half way between.
float PatternAlpha(float phase) {
  // A phase of 0 gives 1, 0.25 gives 0.65 and 0.5 gives the gap opacity of 0.3.
  const float wave = 0.5f + 0.5f * std::cos(phase * 6.2831853f);
  return kGapAlpha + (1.0f - kGapAlpha) * wave;
}

}  // namespace

std::vector<glm::vec3> GroundPath(const glm::vec3& from, const glm::vec3& to, float step, float lift) {
  const float distance = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
  // Rounding up keeps the spacing on the plane within the step: 1.1 units at a step of 0.25 make 5
  // segments of 0.22, so 6 points. Coinciding ends still make one segment, and the floor of 0.01
  // prevents a division by zero.
  const int segments = std::max(1, static_cast<int>(std::ceil(distance / std::max(step, 0.01f))));
  std::vector<glm::vec3> path;
  path.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    path.push_back(OnGround(from + (to - from) * t, lift));
  }
  return path;
}

float PathLength(const std::vector<glm::vec3>& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::length(path[i] - path[i - 1]);
  return length;
}

std::shared_ptr<engine::Mesh> BuildGroundRibbon(const GroundRibbon& ribbon) {
  const auto& path = ribbon.path;
  const float length = PathLength(path);
  // In the first moment of stretching the tip lies on the start, so both points coincide and there
  // is no mesh yet.
  if (path.size() < 2 || length <= 0.0f) return nullptr;
  // A ribbon of 1.2 units fades over 0.4 at either end instead of 0.6, which leaves a middle third
  // at full strength.
  const float fade = std::min(kEndFade, length / 3.0f);
  std::vector<engine::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(path.size() * 2);
  indices.reserve((path.size() - 1) * 6);
  float along = 0.0f;
  glm::vec2 side(0.0f);
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) along += glm::length(path[i] - path[i - 1]);
    // Across the way on the ground plane; a zero-length piece keeps the previous direction.
    const glm::vec3& a = path[i == 0 ? 0 : i - 1];
    const glm::vec3& b = path[i == 0 ? 1 : i];
    const glm::vec2 d(b.x - a.x, b.z - a.z);
    if (glm::length(d) > 0.0f) side = glm::vec2(-d.y, d.x) / glm::length(d);
    const float ends = std::clamp(std::min(along, length - along) / fade, 0.0f, 1.0f);
    // Subtracting the scroll moves the crests forward: with a repeat of 1.5 and a scroll of 0.5
    // they sit at 0.5, 2.0 and so on.
    const float alpha = PatternAlpha((along - ribbon.scroll) / std::max(ribbon.repeatLength, 0.01f)) * ends;
    const glm::vec3 half = glm::vec3(side.x, 0.0f, side.y) * (ribbon.width * 0.5f);
    vertices.push_back({path[i] - half, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, alpha}});
    vertices.push_back({path[i] + half, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, alpha}});
    if (i == 0) continue;
    // Point i owns vertices 2i and 2i + 1, so the quad behind it starts at the previous point's
    // pair.
    const auto base = static_cast<std::uint32_t>(2 * (i - 1));
    // Counter-clockwise seen from above.
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  return std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices));
}

TerrainWaypoint& TerrainWaypoint::Create(engine::GameObject& parent) {
  engine::Scene& scene = parent.GetScene();
  engine::GameObject& object = scene.CreateObject("TerrainWaypoint", &parent);
  auto& waypoint = object.AddComponent<TerrainWaypoint>();
  engine::GameObject& ribbon = scene.CreateObject("Ribbon", &object);
  waypoint.ribbonRenderer = &ribbon.AddComponent<engine::MeshRenderer>(
      nullptr, std::make_shared<engine::Material>("TerrainWaypoint", engine::Material::Queue::Transparent,
                                                  engine::Material::Lighting::Unlit));
  // Starts inactive to match `shown_`, until SetTarget shows it.
  ribbon.SetActive(false);
  waypoint.gradient.keys = {{0.0f, {1.0f, 1.0f, 1.0f, 0.85f}}, {1.0f, {1.0f, 0.82f, 0.35f, 0.85f}}};
  return waypoint;
}

void TerrainWaypoint::SetTarget(engine::GameObject* target) {
  if (!target) {
    Hide();
    return;
  }
  target_ = target->GetHandle();
  alphaWeight_ = 0.0f;
  posWeight_ = 0.0f;
  lerping_ = true;
  // A previous approach would otherwise go on writing `posWeight_` alongside the new one.
  approach_.Kill();
  const glm::vec3 from = GetTransform().Position();
  const glm::vec3 to = target->GetTransform().Position();
  const engine::Handle<TerrainWaypoint> self(this);
  // The duration grows with distance: 20 units at 0.1 take 2 seconds. The callbacks hold a handle,
  // so a tween that outlives this component does nothing.
  approach_ = GetScene()
                  .Tweens()
                  .Value<float>(0.0f, 1.0f, glm::length(to - from) * timeDiv,
                                [self](float v) {
                                  if (TerrainWaypoint* w = self.Get()) w->posWeight_ = v;
                                })
                  .SetEase(engine::Ease::InOutSine)
                  .SetUnscaled()
                  .SetTarget(this)
                  .OnComplete([self] {
                    if (TerrainWaypoint* w = self.Get()) w->lerping_ = false;
                  });
  time_ = 0.0f;
  ShowRibbon(true);
}

void TerrainWaypoint::Hide() {
  approach_.Kill();
  target_ = {};
  lerping_ = false;
  if (shown_) ShowRibbon(false);
}

// Leaving the scene with the hero ends the guidance; the next one points it again.
void TerrainWaypoint::OnDisable() { Hide(); }

// Switches the ribbon's child object and not the waypoint itself, whose deactivation would run
// OnDisable and so Hide.
void TerrainWaypoint::ShowRibbon(bool shown) {
  shown_ = shown;
  if (ribbonRenderer) ribbonRenderer->Owner().SetActive(shown);
}

void TerrainWaypoint::LateUpdate() {
  if (!shown_) return;
  engine::GameObject* target = target_.Get();
  // A target that left the world (or was handed out again by its pool) takes the ribbon with it.
  if (!target || !target->ActiveInHierarchy()) {
    Hide();
    return;
  }
  const float dt = GetTime().UnscaledDeltaTime();
  const glm::vec3 from = GetTransform().Position();
  // Both ends are read anew each frame, so the ribbon follows a moving hero and a moving target
  // even after stretching ends.
  const glm::vec3 tip = from + (target->GetTransform().Position() - from) * std::clamp(posWeight_, 0.0f, 1.0f);
  GroundRibbon ribbon;
  ribbon.path = GroundPath(from, tip, step, lift);
  ribbon.width = width;
  length_ = PathLength(ribbon.path);
  time_ += dt;
  // Tile and scroll hold their earlier values while stretching, though the clock already runs.
  // With the defaults, 2 seconds in, the offset becomes 2 × 5 − 1 = 9 repeats.
  if (!lerping_) {
    offset_ = {time_ * offsetSpeed - tipOffset, 0.0f};
    tile_ = {length_ * tileMult, 1.0f};
  }
  const glm::vec4 color = gradient.Evaluate(PingPong(time_ * gradientSpeed));
  // Closes a share of the remaining gap: at 0.05 seconds a frame the weight goes 0, 0.2, 0.36. The
  // clamp stops a frame longer than a quarter second from overshooting 1.
  alphaWeight_ += (1.0f - alphaWeight_) * std::clamp(dt * 4.0f, 0.0f, 1.0f);
  if (!ribbonRenderer) return;
  // The drawn pulses move as fast as the material's pattern: one of its repeats is 1 ÷ tileMult long.
  ribbon.repeatLength = pulseLength;
  ribbon.scroll = tileMult > 0.0f ? offset_.x / tileMult : 0.0f;
  // The mesh lives in the ribbon object's space.
  engine::Transform& space = ribbonRenderer->GetTransform();
  // Converted after the length was measured, so `length_` and the tiling stay in world units.
  for (glm::vec3& point : ribbon.path) point = space.InverseTransformPoint(point);
  ribbonRenderer->SetMesh(BuildGroundRibbon(ribbon));
  engine::Material& material = ribbonRenderer->MaterialInstance();
  material.SetVector("_BaseMap_ST", {tile_.x, tile_.y, offset_.x, offset_.y});
  material.SetColor("_BaseColor", {color.r, color.g, color.b, color.a * alphaWeight_});
}
