#include "game/ui/EnvironmentCustomizer.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

const LevelVisualData& Look() {
  static const LevelVisualData defaults{};
  return EnvironmentCustomizer::THIS ? EnvironmentCustomizer::THIS->Current() : defaults;
}

}  // namespace

void EnvironmentCustomizer::SetUp(const LevelVisualData& visualData) {
  current_ = visualData;
  if (groundMaterial) {
    groundMaterial->SetVector("_TileOutside", {visualData.tiling.x, visualData.tiling.y, 0.0f, 0.0f});
    groundMaterial->SetVector("_TileCenter", {visualData.tilingCenter.x, visualData.tilingCenter.y, 0.0f, 0.0f});
    groundMaterial->SetVector("_ShadowPower", {visualData.shadowPower.x, visualData.shadowPower.y, 0.0f, 0.0f});
  }
  // The ages' own height maps are not loaded by key yet: every age stands on the same dome,
  // shaped with its own depth, radius and shore.
  SetHeightMap(HeightMap::Dome(kDomeSize));
}

IslandShape EnvironmentCustomizer::Shape() const {
  return IslandShape{current_.maxIslandDepth, current_.radius, current_.waterDepth, current_.shoreDistance};
}

void EnvironmentCustomizer::SetHeightMap(HeightMap map) {
  static const std::shared_ptr<engine::Mesh> source = IslandGrid(kGroundCells);
  groundMesh_ = BuildIslandMesh(*source, map, Shape());
  ground_ = std::make_shared<IslandGround>(std::move(map), Shape());
  engine::PhysicsWorld::Of(GetScene()).SetHeightField(ground_);
  if (waterMaterial) {
    waterMaterial->SetFloat("_Radius", current_.radius + 0.7f);
    waterMaterial->SetColor("_WaterColor", current_.waterColor);
  }
}

glm::vec3 EnvironmentCustomizer::Project(const glm::vec3& position) const {
  if (!ground_ || !ground_->Covers(position.x, position.z)) return position;
  return {position.x, ground_->HeightAt(position.x, position.z), position.z};
}

float EnvironmentCustomizer::Radius() { return Look().radius; }

glm::vec3 EnvironmentCustomizer::ProjectAndLimit(glm::vec3 position) {
  const float r = Radius() - 0.5f;
  const float length = glm::length(position);
  if (length > r && length > 0.0f) position *= r / length;
  return THIS ? THIS->Project(position) : position;
}

float EnvironmentCustomizer::Position2Weight(const glm::vec2& p) { return glm::length(p) / (Radius() - 0.5f); }

glm::vec2 EnvironmentCustomizer::Position2Tangent(const glm::vec2& p) {
  const float length = glm::length(p);
  if (length == 0.0f) return glm::vec2(0.0f);
  const glm::vec2 n = p / length;
  return {-n.y, n.x};
}
