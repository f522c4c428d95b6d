#pragma once
// The current age's island: its look (ground and water materials), its ground shaped from the
// age's height map, and the projections that keep characters, pickables and shadows on the
// surface and inside the island. The ground is drawn dark outside the lit circles of the radial
// masks; the water around it keeps its colour.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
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

  /// Colours of an age's ground: the meadow inside the island and the beach at its rim.
  struct GroundColours {
    glm::vec4 inside;
    glm::vec4 shore;
  };
  /// The ground colours an age's inside texture stands for (a default meadow for unknown keys).
  static GroundColours GroundColoursOf(const std::string& inTextureKey);

  /// Shared with the radial mask manager, which sets the edge of the lit circles on it.
  std::shared_ptr<engine::Material> groundMaterial = MakeGroundMaterial();
  std::shared_ptr<engine::Material> waterMaterial = std::make_shared<engine::Material>("Water");

  /// Each world load: takes the age's look, sets the ground's tiling and shadow power, and shapes
  /// the ground (SetHeightMap).
  void SetUp(const LevelVisualData& visualData);
  /// Shapes the ground of the current age from `map`, makes it the physics ground (characters
  /// stand on it) and places the water.
  void SetHeightMap(HeightMap map);
  const LevelVisualData& Current() const { return current_; }
  /// The shaped ground; none before the first height map.
  const std::shared_ptr<engine::Mesh>& GroundMesh() const { return groundMesh_; }
  /// The objects that draw the ground and the water (made when the customizer awakes).
  engine::GameObject* GroundObject() const { return groundObject_; }
  engine::GameObject* WaterObject() const { return waterObject_; }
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
  /// The ground point (x, z) the game camera looks at (along its view, at most 100 away), or the
  /// camera's own (x, z) when its view meets no ground; the origin without a game camera.
  static glm::vec2 CameraRayProjection();
  /// Lays the ground shadow `blob` on the ground under `center`, unrotated, shrinking as `center`
  /// rises: uniform scale 1.25 − the squared height above that point, never below 0.
  static void Blob(const glm::vec3& center, engine::Transform& blob);
  /// Lays `blob` on the ground under where it is.
  static void BlobY(engine::Transform& blob);

 protected:
  void Awake() override;

 private:
  static std::shared_ptr<engine::Material> MakeGroundMaterial();
  IslandShape Shape() const;
  void ShowGround();

  LevelVisualData current_{};
  std::shared_ptr<const IslandGround> ground_;
  std::shared_ptr<engine::Mesh> groundMesh_;
  // The last ray cast from the camera and where it met the ground: the masks ask every frame,
  // and a camera at rest over the same ground meets it at the same point again.
  struct CameraHit {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    std::shared_ptr<const IslandGround> ground;
    glm::vec2 point{0.0f};
  };
  std::optional<CameraHit> cameraHit_;
  // Children of the customizer's own object: they live exactly as long as it does.
  engine::GameObject* groundObject_ = nullptr;
  engine::GameObject* waterObject_ = nullptr;
};
