/*
 * Builds the current age's ground and water meshes from its visual data and answers questions
 * about where things lie on that ground. SetUp stores the data and hands a generated height map to
 * SetHeightMap, which makes the painted mesh for drawing and the IslandGround that both physics
 * and the projections use. ShowGround passes the meshes to the two renderers; it runs from Awake
 * as well as from SetHeightMap, so either may come first. The static queries go through the
 * published instance and fall back to default data or the unprojected position when there is none.
 */
#include "game/ui/EnvironmentCustomizer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/CameraManager.h"

namespace {

// The reference points into the live instance, so what it reads changes with the next SetUp; the
// static defaults outlive any caller.
const LevelVisualData& Look() {
  static const LevelVisualData defaults{};
  return EnvironmentCustomizer::THIS ? EnvironmentCustomizer::THIS->Current() : defaults;
}

// Takes 0xRRGGBB and returns opaque channels from 0 to 1: 0x8DB255 becomes about (0.553, 0.698,
// 0.333, 1).
glm::vec4 Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// A small fixed variation per vertex, so that the meadow reads as ground rather than paint.
float Speckle(std::size_t index) {
  // Unsigned arithmetic wraps, so the hash depends on the index alone and a rebuilt ground gets
  // the same pattern. The result runs from 0 to 1 inclusive.
  std::uint32_t h = static_cast<std::uint32_t>(index) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xffu) / 255.0f;
}

// Paints the shaped island: the meadow, a little darker where the ground sinks, and the beach
// on the rim where the ground meets the water.
std::shared_ptr<engine::Mesh> PaintGround(const engine::Mesh& mesh, const IslandShape& shape,
                                          const EnvironmentCustomizer::GroundColours& colours) {
  std::vector<engine::MeshVertex> vertices = mesh.Vertices();
  // A flat island has no depth; the floor keeps the division below finite.
  const float depth = std::max(shape.maxIslandDepth, 0.01f);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    engine::MeshVertex& v = vertices[i];
    const float d = glm::length(glm::vec2(v.position.x, v.position.z));
    // The beach fades in over the last 4 units before the rim starts: 0 at RimStart − 4, 0.5 at
    // RimStart − 2, and 1 from RimStart outward.
    const float beach = std::clamp((d - (shape.RimStart() - 4.0f)) / 4.0f, 0.0f, 1.0f);
    const float sunk = std::clamp(-v.position.y / depth, 0.0f, 1.0f);
    // Fully sunk ground keeps 82% of its brightness, and the speckle multiplies by 0.94 to 1.04.
    // Alpha is scaled along with the colour, which is why it is set back to 1 afterwards.
    glm::vec4 c = colours.inside * (1.0f - 0.18f * sunk) * (0.94f + 0.1f * Speckle(i));
    c = glm::mix(c, colours.shore, beach);
    c.a = 1.0f;
    v.color = c;
  }
  return std::make_shared<engine::Mesh>(std::move(vertices), mesh.Indices());
}

// The sea around the island: shallow and light where it laps the shore, deepening to the age's
// water colour, out past anything the camera can see.
std::shared_ptr<const engine::Mesh> WaterMesh(float shoreRadius, const glm::vec4& colour) {
  constexpr int kSegments = 72;
  // Ring radii from the centre outward, paired by index with the colours below, so both arrays
  // must keep the same length. The rings stay in order only while shoreRadius + 14 is under 400.
  const float radii[] = {0.0f, shoreRadius, shoreRadius + 4.0f, shoreRadius + 14.0f, 400.0f};
  const glm::vec4 shallow = glm::mix(colour, glm::vec4(1.0f), 0.35f);
  const glm::vec4 colours[] = {shallow, shallow, glm::mix(colour, shallow, 0.4f), colour, colour * 0.9f};
  std::vector<engine::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  constexpr int kRings = static_cast<int>(std::size(radii));
  // Each ring adds 72 vertices, even the centre one, where they all coincide; this lets one index
  // formula serve every ring.
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      engine::MeshVertex v;
      v.position = {radii[r] * std::cos(a), 0.0f, radii[r] * std::sin(a)};
      v.normal = {0.0f, 1.0f, 0.0f};
      v.color = colours[r];
      v.color.a = 1.0f;
      vertices.push_back(v);
    }
  // The modulo closes the circle: segment 72 maps back to segment 0, so the last quad shares its
  // edge with the first.
  const auto at = [](int ring, int segment) { return static_cast<std::uint32_t>(ring * kSegments + segment % kSegments); };
  for (int r = 0; r + 1 < kRings; ++r)
    for (int s = 0; s < kSegments; ++s)
      indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r, s + 1), at(r, s + 1), at(r + 1, s), at(r + 1, s + 1)});
  return std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices));
}

glm::vec3 OnGround(const glm::vec3& position) {
  return EnvironmentCustomizer::THIS ? EnvironmentCustomizer::THIS->Project(position) : position;
}

}  // namespace

EnvironmentCustomizer::GroundColours EnvironmentCustomizer::GroundColoursOf(const std::string& inTextureKey) {
  static const std::map<std::string, GroundColours> kAges = {
      {"Textures/Age1In", {Rgb(0x8DB255), Rgb(0xE3CF94)}},  {"Textures/Age2In", {Rgb(0xA7B45A), Rgb(0xE8D49C)}},
      {"Textures/Age3In", {Rgb(0x7FA24E), Rgb(0xDCC790)}},  {"Textures/Age4In", {Rgb(0x6FA650), Rgb(0xD8C58E)}},
      {"Textures/Age5In", {Rgb(0x86B65E), Rgb(0xE2D09A)}},  {"Textures/Age6In", {Rgb(0x8F9A6C), Rgb(0xCFC3A0)}},
      {"Textures/Age7In", {Rgb(0x8AA37A), Rgb(0xD3CBB0)}},  {"Textures/Age8In", {Rgb(0x7E9E8E), Rgb(0xD0CCBC)}},
      {"Textures/Age9In", {Rgb(0x8C93A6), Rgb(0xC9C6CF)}},  {"Textures/Age10In", {Rgb(0x7FA3B0), Rgb(0xCFD6DA)}},
  };
  // Keys must match exactly; any other key gets the same colours as Textures/Age1In.
  const auto it = kAges.find(inTextureKey);
  return it != kAges.end() ? it->second : GroundColours{Rgb(0x8DB255), Rgb(0xE3CF94)};
}

std::shared_ptr<engine::Material> EnvironmentCustomizer::MakeGroundMaterial() {
  auto material = std::make_shared<engine::Material>("Ground");
  // Dark outside the lit circles of the radial masks.
  material->SetFloat("_RadialMask", 1.0f);
  return material;
}

// The renderers start without a mesh. The closing ShowGround fills them in if the ground was
// shaped before this ran, and otherwise keeps them disabled.
void EnvironmentCustomizer::Awake() {
  engine::Scene& scene = GetScene();
  groundObject_ = &scene.CreateObject("Ground", &Owner());
  groundObject_->AddComponent<engine::MeshRenderer>(nullptr, groundMaterial);
  waterObject_ = &scene.CreateObject("Water", &Owner());
  waterObject_->AddComponent<engine::MeshRenderer>(nullptr, waterMaterial);
  ShowGround();
}

void EnvironmentCustomizer::SetUp(const LevelVisualData& visualData) {
  // Must come first: SetHeightMap reads the shape, the ground colours and the water settings back
  // from current_.
  current_ = visualData;
  if (groundMaterial) {
    groundMaterial->SetVector("_TileOutside", {visualData.tiling.x, visualData.tiling.y, 0.0f, 0.0f});
    groundMaterial->SetVector("_TileCenter", {visualData.tilingCenter.x, visualData.tilingCenter.y, 0.0f, 0.0f});
    groundMaterial->SetVector("_ShadowPower", {visualData.shadowPower.x, visualData.shadowPower.y, 0.0f, 0.0f});
    // The hero switches between the normal and the alerted edge as it leaves and enters the light.
    groundMaterial->SetColor("_EdgeColor", visualData.normalColors);
    groundMaterial->SetFloat("_EdgePower", visualData.normalEdge);
  }
  // Each age's ground: the island's dome with the age's own mounds and hollows, shaped with its
  // depth, radius and shore.
  SetHeightMap(HeightMap::Dome(kDomeSize, visualData.groundBumps));
}

IslandShape EnvironmentCustomizer::Shape() const {
  return IslandShape{current_.maxIslandDepth, current_.radius, current_.waterDepth, current_.shoreDistance};
}

void EnvironmentCustomizer::SetHeightMap(HeightMap map) {
  const IslandShape shape = Shape();
  // The grid reaches the island's rim, so every age's shore is round.
  const std::shared_ptr<engine::Mesh> source = IslandGrid(kGroundCells, glm::vec4(1.0f), std::max(50.0f, shape.radius));
  // The mesh is built while `map` is still whole; the next line moves it into the ground object.
  groundMesh_ = PaintGround(*BuildIslandMesh(*source, map, shape), shape, GroundColoursOf(current_.inTextureAssetReference));
  // A new object each time, never an edit of the old one: CameraRayProjection compares this
  // pointer to notice that the ground has changed.
  ground_ = std::make_shared<IslandGround>(std::move(map), shape);
  engine::PhysicsWorld::Of(GetScene()).SetHeightField(ground_);
  if (waterMaterial) {
    // The same radius + 0.7 is used for the water mesh in ShowGround; change both together so that
    // material and mesh agree on the shore.
    waterMaterial->SetFloat("_Radius", current_.radius + 0.7f);
    waterMaterial->SetColor("_WaterColor", current_.waterColor);
  }
  ShowGround();
}

void EnvironmentCustomizer::ShowGround() {
  if (groundObject_)
    if (auto* renderer = groundObject_->GetComponent<engine::MeshRenderer>()) {
      renderer->SetMesh(groundMesh_);
      renderer->SetEnabled(static_cast<bool>(groundMesh_));
    }
  if (waterObject_) {
    waterObject_->GetTransform().SetPosition(WaterPosition());
    if (auto* renderer = waterObject_->GetComponent<engine::MeshRenderer>()) {
      // The water mesh is rebuilt on each call from the current radius and colour, and stays
      // absent until there is a ground for it to surround.
      renderer->SetMesh(groundMesh_ ? WaterMesh(current_.radius + 0.7f, current_.waterColor) : nullptr);
      renderer->SetEnabled(static_cast<bool>(groundMesh_));
    }
  }
}

glm::vec3 EnvironmentCustomizer::Project(const glm::vec3& position) const {
  // Leaving the position alone off the island means callers get their own height back there, not a
  // ground height.
  if (!ground_ || !ground_->Covers(position.x, position.z)) return position;
  return {position.x, ground_->HeightAt(position.x, position.z), position.z};
}

float EnvironmentCustomizer::Radius() { return Look().radius; }

glm::vec3 EnvironmentCustomizer::ProjectAndLimit(glm::vec3 position) {
  const float r = Radius() - 0.5f;
  const float length = glm::length(position);
  // With a radius of 20 the limit is 19.5, so (39, 0, 0) is halved to (19.5, 0, 0). The second
  // test keeps the division valid if the limit is ever negative.
  if (length > r && length > 0.0f) position *= r / length;
  return THIS ? THIS->Project(position) : position;
}

glm::vec2 EnvironmentCustomizer::CameraRayProjection() {
  const engine::Camera* camera = CameraManager::THIS ? CameraManager::THIS->gameCamera.Get() : nullptr;
  if (!camera) return glm::vec2(0.0f);
  const engine::Transform& view = camera->GetTransform();
  const engine::Ray ray{view.Position(), glm::normalize(view.Forward())};
  if (THIS && THIS->ground_) {
    // A camera at rest over the same ground: the same point as last time.
    std::optional<CameraHit>& last = THIS->cameraHit_;
    // The comparison is exact, so the smallest camera movement casts a new ray. The cached hit
    // shares ownership of its ground, so a new ground can't turn up at the old address and pass
    // for it.
    if (last && last->origin == ray.origin && last->direction == ray.direction && last->ground == THIS->ground_)
      return last->point;
    const auto hit = engine::ProjectRayOnGround(*THIS->ground_, ray, 0.25f, 100.0f);
    // A miss is stored too, as the camera's own (x, z), so a resting camera that sees no ground
    // doesn't cast again either.
    last = CameraHit{ray.origin, ray.direction, THIS->ground_, hit ? glm::vec2(hit->x, hit->z) : glm::vec2(ray.origin.x, ray.origin.z)};
    return last->point;
  }
  return {ray.origin.x, ray.origin.z};
}

void EnvironmentCustomizer::Blob(const glm::vec3& center, engine::Transform& blob) {
  const glm::vec3 ground = OnGround(center);
  // Off the island OnGround returns `center` itself, so the rise is zero and the blob keeps its
  // full 1.25 scale. Over ground, a rise of 0.5 gives 1.0, a rise of 1 gives 0.25, and from about
  // 1.12 up it is 0.
  const glm::vec3 rise = center - ground;
  blob.SetPosition(ground);
  blob.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // High enough, the shadow is gone rather than turned inside out.
  blob.SetLocalScale(glm::vec3(std::max(1.25f - glm::dot(rise, rise), 0.0f)));
}

// Moves the blob only; unlike Blob, it leaves rotation and scale as they are.
void EnvironmentCustomizer::BlobY(engine::Transform& blob) { blob.SetPosition(OnGround(blob.Position())); }

// Not clamped: with a radius of 20.5, a point 10 from the centre weighs 0.5 and one 30 away weighs
// 1.5.
float EnvironmentCustomizer::Position2Weight(const glm::vec2& p) { return glm::length(p) / (Radius() - 0.5f); }

glm::vec2 EnvironmentCustomizer::Position2Tangent(const glm::vec2& p) {
  const float length = glm::length(p);
  // A zero vector has no direction, and normalising it would divide by zero. Otherwise (3, 4)
  // becomes (0.6, 0.8) and then (−0.8, 0.6).
  if (length == 0.0f) return glm::vec2(0.0f);
  const glm::vec2 n = p / length;
  return {-n.y, n.x};
}
