/*
 * Turns a height map into island ground, both as a mesh and as a height query. `ShapeIslandVertex`
 * converts brightness to depth; the mesh builder runs it over every vertex and `IslandGround` on
 * single points, so the drawn and the physical ground follow one formula. `Sample` maps ground
 * coordinates to pixels, and the generated dome inverts that mapping, so the two must change
 * together.
 */
#include "game/world/IslandTerrain.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"

HeightMap::HeightMap(int width, int height, std::vector<float> red)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), values_(std::move(red)) {
  // A value count that does not match the size leaves an empty map, which `At` reads as 1, so the
  // ground stays unsunk instead of reading past the end.
  if (values_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    width_ = height_ = 0;
    values_.clear();
  }
}

HeightMap HeightMap::FromBitmap(const engine::Bitmap& bitmap) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  std::vector<float> red(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Rows are flipped while copying: with h = 4, map row 0 takes image row 3.
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      red[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(column)] =
          static_cast<float>(bitmap.At(column, h - 1 - row).r) / 255.0f;
  return HeightMap(w, h, std::move(red));
}

HeightMap HeightMap::Dome(int size, const std::vector<GroundBump>& bumps) {
  size = std::max(size, 1);
  const float n = static_cast<float>(size);
  std::vector<float> red;
  red.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      // The ground point `Sample` reads this pixel for (it mirrors both axes).
      const float x = (n - 0.5f - static_cast<float>(column)) / n * 100.0f - 50.0f;
      const float z = 50.0f - (static_cast<float>(row) + 1.5f) / n * 100.0f;
      const float t = std::min((x * x + z * z) / 2500.0f, 1.0f);
      float value = 1.0f - 0.3f * t;
      for (const GroundBump& bump : bumps) {
        // Each bump is a cosine bell: all of `rise` at its centre, half at half the radius,
        // nothing at the edge, so it blends in without a step. A negative rise digs a hollow.
        const float d = glm::length(glm::vec2(x, z) - bump.center);
        if (bump.radius > 0.0f && d < bump.radius)
          value += bump.rise * 0.5f * (1.0f + std::cos(3.14159265f * d / bump.radius));
      }
      red.push_back(std::clamp(value, 0.0f, 1.0f));
    }
  return HeightMap(size, size, std::move(red));
}

float HeightMap::At(int column, int row) const {
  if (values_.empty()) return 1.0f;
  column = std::clamp(column, 0, width_ - 1);
  row = std::clamp(row, 0, height_ - 1);
  return values_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
}

float HeightMap::Sample(float x, float z) const {
  // With a width of 100, x = 0 gives 100 − 1 − 50 = column 49.
  const int column = width_ - 1 - static_cast<int>(std::floor((x + 50.0f) / 100.0f * static_cast<float>(width_)));
  const int row = static_cast<int>(std::floor(std::abs(z - 50.0f) / 100.0f * static_cast<float>(height_))) - 1;
  return At(column, row);
}

glm::vec3 ShapeIslandVertex(glm::vec3 vertex, const HeightMap& field, const IslandShape& shape) {
  vertex.y = -(1.0f - field.Sample(vertex.x, vertex.z)) * shape.maxIslandDepth;
  // The distance is taken after sinking, so depth counts toward it. With the default shape, an
  // unsunk vertex at x = 48 passes the rim start of 47 and is scaled by 53 / 48 to x = 53. The `d
  // > 0` test matters for a radius of 3 or less, where the centre would divide by zero.
  const float d = glm::length(vertex);
  if (d >= shape.RimStart() && d > 0.0f) {
    const float scale = (shape.radius + shape.shoreDistance) / d;
    vertex.x *= scale;
    vertex.z *= scale;
    vertex.y = -0.01f - shape.waterDepth;
  }
  return vertex;
}

float IslandGround::HeightAt(float x, float z) const {
  // The shore has this same height, so the ground has no step where coverage ends.
  if (!Covers(x, z)) return -0.01f - shape_.waterDepth;
  return ShapeIslandVertex({x, 0.0f, z}, map_, shape_).y;
}

float IslandGround::MinHeight() const { return -std::max(shape_.maxIslandDepth, 0.01f + shape_.waterDepth); }

bool IslandGround::Covers(float x, float z) const {
  return glm::length(glm::vec2(x, z)) <= shape_.radius + shape_.shoreDistance;
}

std::shared_ptr<engine::Mesh> BuildIslandMesh(const engine::Mesh& source, const HeightMap& field,
                                              const IslandShape& shape) {
  std::vector<engine::MeshVertex> vertices = source.Vertices();
  for (engine::MeshVertex& v : vertices) {
    v.position = ShapeIslandVertex(v.position, field, shape);
    // Zeroed to serve as a sum: each triangle adds its cross product to its three corners, which
    // smooths the shading across shared vertices.
    v.normal = glm::vec3(0.0f);
  }
  const std::vector<std::uint32_t>& indices = source.Indices();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    engine::MeshVertex& a = vertices[indices[i]];
    engine::MeshVertex& b = vertices[indices[i + 1]];
    engine::MeshVertex& c = vertices[indices[i + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);  // area-weighted
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (engine::MeshVertex& v : vertices) {
    const float length = glm::length(v.normal);
    // A vertex whose triangles have all collapsed, as can happen on the pushed-out rim, has no
    // direction to normalise and points up.
    v.normal = length > 0.0f ? v.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return std::make_shared<engine::Mesh>(std::move(vertices), indices);
}

std::shared_ptr<engine::Mesh> IslandGrid(int cells, const glm::vec4& color, float halfSize) {
  // At least one cell, which also keeps the divisions by `cells` valid. Two cells give 3 × 3
  // vertices and 24 indices.
  cells = std::max(cells, 1);
  const int side = cells + 1;
  std::vector<engine::MeshVertex> vertices;
  vertices.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      engine::MeshVertex v;
      v.position = {halfSize * (-1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(cells)), 0.0f,
                    halfSize * (-1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(cells))};
      v.color = color;
      vertices.push_back(v);
    }
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells) * 6);
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const auto at = [side](int x, int z) { return static_cast<std::uint32_t>(z * side + x); };
      // Counter-clockwise seen from above, so the normals point up.
      indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    }
  return std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices));
}
