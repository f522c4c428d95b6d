#pragma once
// The hero's ground pointer: an animated ribbon laid over the island from the hero toward a
// target. Pointed at a target, it first stretches out from the hero (longer ways take longer),
// then its pattern scrolls toward the target while its colour pulses through the gradient and it
// fades in. It always follows the ground between the two ends.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/tween/Tween.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

/// What the ribbon's mesh is made from: the ground path from its first to its last point, the
/// pattern's tiling and scroll along it, and the colour it is tinted with.
struct GroundRibbon {
  /// Points on the ground, from the hero to the tip.
  std::vector<glm::vec3> path;
  float width = 0.6f;
  /// World length of one pulse of the pattern, and how far the pattern has moved toward the tip.
  float repeatLength = 1.0f;
  float scroll = 0.0f;
};

/// Points every `step` (at least two) on the straight way from `from` to `to` on the x–z plane,
/// each lifted to the island's surface plus `lift`.
std::vector<glm::vec3> GroundPath(const glm::vec3& from, const glm::vec3& to, float step, float lift);
/// Length of a path along its points.
float PathLength(const std::vector<glm::vec3>& path);
/// A flat strip of `ribbon.width` over the path, in the path's space, facing up. Vertex alpha
/// carries the pattern (soft pulses moving toward the tip as `scroll` grows) and fades both ends;
/// its colour is white, to be tinted by the material. None for a path of fewer than two points or
/// of no length.
std::shared_ptr<engine::Mesh> BuildGroundRibbon(const GroundRibbon& ribbon);

class TerrainWaypoint : public engine::Component {
 public:
  /// A hidden waypoint on a new child of `parent` (the hero), drawing its ribbon unlit and
  /// see-through on a child of its own, pulsing between white and a warm gold.
  static TerrainWaypoint& Create(engine::GameObject& parent);

  /// Draws the ribbon; its object is shown while the waypoint is. Its material gets
  /// "_BaseMap_ST" (tile, 1, scroll, 0) and "_BaseColor" every frame.
  engine::MeshRenderer* ribbonRenderer = nullptr;
  engine::ParticleGradient gradient;
  /// Pattern scroll, in repeats a second.
  float offsetSpeed = 5.0f;
  /// Pattern repeats per unit of ribbon length.
  float tileMult = 14.0f;
  /// Pulses through the gradient a second (there and back counts two).
  float gradientSpeed = 1.0f;
  /// Where the scroll starts, in repeats.
  float tipOffset = 1.0f;
  /// Seconds of stretching out per unit of distance to the target.
  float timeDiv = 0.1f;
  /// Ribbon width, the gap between its points, and its height above the ground.
  float width = 0.6f;
  float step = 0.25f;
  float lift = 0.05f;
  /// World length of one pulse of the drawn pattern.
  float pulseLength = 1.5f;

  /// Points the ribbon at `target` from the start (stretching out again); none hides it.
  void SetTarget(engine::GameObject* target);
  /// Hides the ribbon and forgets the target.
  void Hide();
  bool Shown() const { return shown_; }
  engine::GameObject* Target() const { return target_.Get(); }

  /// How far the ribbon reaches toward the target (0 … 1), and whether it is still stretching.
  float PosWeight() const { return posWeight_; }
  bool Lerping() const { return lerping_; }
  /// The colour's share of its full opacity (fades in after each SetTarget).
  float AlphaWeight() const { return alphaWeight_; }
  /// Length of the ribbon shown last frame.
  float Length() const { return length_; }
  const glm::vec2& Tile() const { return tile_; }
  const glm::vec2& Offset() const { return offset_; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ShowRibbon(bool shown);

  engine::Handle<engine::GameObject> target_;
  engine::TweenHandle approach_;
  bool shown_ = false;
  bool lerping_ = false;
  float posWeight_ = 0.0f;
  float alphaWeight_ = 0.0f;
  float time_ = 0.0f;
  float length_ = 0.0f;
  glm::vec2 tile_{1.0f, 1.0f};
  glm::vec2 offset_{0.0f, 0.0f};
};
