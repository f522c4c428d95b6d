#pragma once
// The current age's island: its look (ground and water materials), its ground shaped from the
// age's height map, and the projections that keep characters, pickables and shadows on the
// surface and inside the island.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/foundation/LevelVisualData.h"
#include "game/foundation/Singleton.h"
#include "game/world/IslandTerrain.h"

class EnvironmentCustomizer : public Singleton<EnvironmentCustomizer> {
 public:
  /// Quads per side of the default source mesh of the ground.
  static constexpr int kGroundCells = 64;
  /// Pixels per side of the generated height map.
  static constexpr int kDomeSize = 64;

  std::shared_ptr<engine::Material> groundMaterial;
  std::shared_ptr<engine::Material> waterMaterial;

  /// Each world load: takes the age's look, sets the ground's tiling and shadow power, and shapes
  /// the ground (SetHeightMap).
  void SetUp(const LevelVisualData& visualData);
  /// Shapes the ground of the current age from `map`, makes it the physics ground (characters
  /// stand on it) and places the water.
  void SetHeightMap(HeightMap map);
  const LevelVisualData& Current() const { return current_; }
  /// The shaped ground; none before the first height map.
  const std::shared_ptr<engine::Mesh>& GroundMesh() const { return groundMesh_; }
  /// The water's height.
  glm::vec3 WaterPosition() const { return {0.0f, -current_.waterDepth, 0.0f}; }

  /// The ground surface straight below (or above) `position`, or `position` unchanged off the
  /// island or before the ground is shaped.
  glm::vec3 Project(const glm::vec3& position) const;

  // The statics read the published instance (the default look when there is none).
  /// Pulls `position` back to radius − 0.5 from the centre when it lies farther out, then projects.
  static glm::vec3 ProjectAndLimit(glm::vec3 position);
  /// 0 at the centre, 1 at the usable edge (radius − 0.5) of the ground plane.
  static float Position2Weight(const glm::vec2& p);
  /// `p` normalised and turned by +90° ((x, y) → (−y, x)); zero for a zero vector.
  static glm::vec2 Position2Tangent(const glm::vec2& p);
  /// The island's radius in the current age.
  static float Radius();

 private:
  IslandShape Shape() const;

  LevelVisualData current_{};
  std::shared_ptr<const IslandGround> ground_;
  std::shared_ptr<engine::Mesh> groundMesh_;
};
