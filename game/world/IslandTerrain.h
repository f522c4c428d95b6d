#pragma once
// The island's ground shaped from an age's height map: every vertex of a source mesh spanning
// −50 … 50 on x and z sinks by the map's darkness, and the rim is pushed out to the shore at water
// level. Pure functions of the map and the age's numbers, shared by the ground mesh and by the
// projections that keep units on the surface.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/HeightField.h"
#include "engine/render/Mesh.h"
#include "game/foundation/LevelVisualData.h"

namespace engine {
class Bitmap;
}

// The red channel of a height map, one value in [0, 1] per pixel, rows from the bottom (texture
// order). Width and height may differ.
class HeightMap {
 public:
  HeightMap() = default;
  /// `red` holds width × height values, row by row from the bottom.
  HeightMap(int width, int height, std::vector<float> red);
  /// From an image whose rows run from the top.
  static HeightMap FromBitmap(const engine::Bitmap& bitmap);
  /// A gentle dome of `size` × `size`: full height at the centre, 0.7 at the distance of 50 and
  /// beyond, so an island sunk by its depth stays above a sea at more than 0.3 of that depth;
  /// the age's mounds and hollows are laid over it (values kept within 0 … 1).
  static HeightMap Dome(int size, const std::vector<GroundBump>& bumps = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return values_.empty(); }
  /// The value at (column, row), both clamped into the map; 1 (no depth) for an empty map.
  float At(int column, int row) const;
  /// The value under a mesh-local point: column = width − 1 − ⌊(x + 50) ÷ 100 × width⌋,
  /// row = ⌊|z − 50| ÷ 100 × height⌋ − 1, clamped, so the edges at x or z = +50 read the border
  /// pixel rather than one past it.
  float Sample(float x, float z) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> values_;
};

// An age's island numbers (from its visual record).
struct IslandShape {
  float maxIslandDepth = 1.0f;
  float radius = 50.0f;
  float waterDepth = 0.0f;
  float shoreDistance = 3.0f;
  /// Where the rim starts: vertices this far from the centre or farther become shore.
  float RimStart() const { return radius - 3.0f; }
};

/// The island's surface as the physics ground: the shaped height on the island, water level
/// beyond its shore.
class IslandGround final : public engine::HeightField {
 public:
  IslandGround(HeightMap map, IslandShape shape) : map_(std::move(map)), shape_(shape) {}
  float HeightAt(float x, float z) const override;
  float MaxHeight() const override { return 0.0f; }
  float MinHeight() const override;
  /// True when (x, z) lies on the shaped ground (island or shore).
  bool Covers(float x, float z) const;

 private:
  HeightMap map_;
  IslandShape shape_;
};

/// One vertex of the island: sunk by the map, or, on the rim, pushed out to
/// radius + shoreDistance just below water level.
glm::vec3 ShapeIslandVertex(glm::vec3 vertex, const HeightMap& field, const IslandShape& shape);
/// A copy of `source` with every vertex shaped and the normals recomputed.
std::shared_ptr<engine::Mesh> BuildIslandMesh(const engine::Mesh& source, const HeightMap& field,
                                              const IslandShape& shape);
/// A flat square grid over −`halfSize` … `halfSize` (−50 … 50 by default) with `cells` × `cells`
/// quads: the default source mesh. An island wider than 47 units needs a grid reaching its rim,
/// or its shore is cut square.
std::shared_ptr<engine::Mesh> IslandGrid(int cells, const glm::vec4& color = glm::vec4(1.0f), float halfSize = 50.0f);
