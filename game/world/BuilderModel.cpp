/*
 * Makes a building's model in code from one recipe mesh. Slice sorts the triangles into bands by
 * height, and Build hangs each band under a common parent, adds a ghost renderer and a ground
 * ring, and hands them all to a PercentBuilder on the root. RegisterTemplates wraps Build in a
 * callback per key, so the registry can make a model later from the captured library and key.
 */
#include "game/world/BuilderModel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "game/world/ModelAnimators.h"
#include "game/world/PercentBuilder.h"
#include "game/world/UnitModel.h"

std::vector<std::shared_ptr<const engine::Mesh>> BuilderModel::Slice(const engine::Mesh& mesh, int count) {
  std::vector<std::shared_ptr<const engine::Mesh>> bands;
  const auto& vertices = mesh.Vertices();
  const auto& indices = mesh.Indices();
  if (count < 1 || indices.size() < 3) return bands;
  const float bottom = mesh.BoundsMin().y;
  // The small floor keeps a flat mesh from dividing by zero; its triangles then land in band 0.
  const float height = std::max(mesh.BoundsMax().y - bottom, 1e-6f);
  std::vector<std::vector<engine::MeshVertex>> bandVertices(static_cast<std::size_t>(count));
  std::vector<std::vector<std::uint32_t>> bandIndices(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const engine::MeshVertex* corner[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
    const float centre = (corner[0]->position.y + corner[1]->position.y + corner[2]->position.y) / 3.0f;
    // With a mesh from 0 to 2 and 10 bands, a centre at 0.5 gives 2.5, so band 2. A centre at the
    // very top gives 10, which the clamp brings back to 9.
    const int band = std::clamp(static_cast<int>(std::floor((centre - bottom) / height * static_cast<float>(count))), 0,
                                count - 1);
    auto& out = bandVertices[static_cast<std::size_t>(band)];
    auto& outIndices = bandIndices[static_cast<std::size_t>(band)];
    for (const engine::MeshVertex* v : corner) {
      // The index is taken before the push, so it names the vertex about to be added. Corners are
      // copied for each triangle because the source indices mean nothing in a band's own vertex
      // list.
      outIndices.push_back(static_cast<std::uint32_t>(out.size()));
      out.push_back(*v);
    }
  }
  // Empty bands get a mesh too, so a position in the result still tells the height.
  for (int b = 0; b < count; ++b)
    bands.push_back(std::make_shared<engine::Mesh>(std::move(bandVertices[static_cast<std::size_t>(b)]),
                                                   std::move(bandIndices[static_cast<std::size_t>(b)])));
  return bands;
}

PercentBuilder& BuilderModel::Build(engine::GameObject& root, const std::shared_ptr<engine::ModelLibrary>& library,
                                    const std::string& key) {
  engine::Scene& scene = root.GetScene();
  // Comes before the builder is added: a builder's Awake looks for the UnitModel on its object and
  // hooks its despawn only if it finds one.
  AttachModelParts(root);
  engine::GameObject& parts = scene.CreateObject("Parts", &root);
  const std::shared_ptr<const engine::Mesh> whole = library ? library->GetMesh(key) : nullptr;
  if (!whole) engine::Log::Error("BuilderModel: no recipe ", key);
  auto material = std::make_shared<engine::Material>(key);
  if (whole) {
    const auto bands = Slice(*whole, kPieces);
    for (std::size_t i = 0; i < bands.size(); ++i) {
      engine::GameObject& slot = scene.CreateObject("Piece" + std::to_string(i), &parts);
      engine::GameObject& visible = scene.CreateObject("Visible", &slot);
      visible.AddComponent<engine::MeshRenderer>(bands[i], material).SetCastsShadow(i == 0);
    }
  }
  auto ghostMaterial = std::make_shared<engine::Material>(key + " ghost", engine::Material::Queue::Transparent,
                                                          engine::Material::Lighting::Unlit);
  ghostMaterial->SetColor("_BaseColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.18f));
  engine::GameObject& ghost = scene.CreateObject("Ghost", &root);
  auto& ghostRenderer = ghost.AddComponent<engine::MeshRenderer>(nullptr, ghostMaterial);

  // The ring: a flat disc a little wider than the model, drawn just above the ground.
  engine::MeshBuilder disc;
  // A bounding radius of 2 gives a ring of 2.4, while 0.5 would give 0.6 and is raised to 1.
  // Without a mesh the ring is 1 as well.
  const float radius = whole ? std::max(1.0f, whole->BoundingRadius() * 1.2f) : 1.0f;
  disc.Add(engine::MeshBuilder::Shape::Disc, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f * radius, 1.0f, 2.0f * radius)),
           glm::vec4(1.0f), 32);
  auto ringMaterial =
      std::make_shared<engine::Material>(key + " ring", engine::Material::Queue::Transparent, engine::Material::Lighting::Unlit);
  ringMaterial->SetColor("_BaseColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.35f));
  engine::GameObject& ring = scene.CreateObject("Zone", &root);
  ring.GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
  ring.AddComponent<engine::MeshRenderer>(disc.Build(), ringMaterial);

  auto& builder = root.AddComponent<PercentBuilder>();
  builder.partsParent = &parts;
  builder.transparentMeshFilter = &ghostRenderer;
  builder.zone = &ring;
  builder.radMaterial = ringMaterial;
  return builder;
}

void BuilderModel::RegisterTemplates(engine::TemplateRegistry& registry, std::shared_ptr<engine::ModelLibrary> library,
                                     const std::vector<std::string>& keys, const std::string& prefix) {
  // The callback holds its own copy of the key and a share of the library, so both outlast this
  // call.
  for (const std::string& key : keys)
    registry.RegisterTemplate(prefix + key, key, [library, key](engine::GameObject& root) { Build(root, library, key); });
}
