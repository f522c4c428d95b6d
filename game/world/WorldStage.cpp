/*
 * Builds the scene objects, materials and particle systems that a world uses for its zone effect
 * and its spawned things, and stores references to them in the world. Small helpers each make one
 * mesh, material or particle object, and BuildWorldStage joins them in order: a material exists
 * before the renderer that shares it, and the sphere exists before the ground ring that becomes
 * its child. The world keeps the same material objects the renderers use, so a change made through
 * the world shows on the meshes.
 */
#include "game/world/WorldStage.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/World.h"

namespace {

// The sphere's mesh has diameter 1 and the effect scales it to twice the growing radius, so the
// ground ring under it is built at the same unit size and scales with it.
std::shared_ptr<const engine::Mesh> SphereMesh() {
  engine::MeshBuilder builder;
  builder.Add(engine::MeshBuilder::Shape::Sphere, glm::mat4(1.0f), glm::vec4(1.0f), 32);
  return builder.Build();
}

// A flat band along the rim, lying on the ground: the front of the growing light.
std::shared_ptr<const engine::Mesh> GroundRingMesh() {
  engine::MeshBuilder builder;
  // glm::rotate multiplies on the right, so a vertex is first turned 90 degrees about X and then
  // scaled: 1.2 widens the ring across the ground and 0.25 flattens its height. In the other order
  // the 0.25 would squash the ring along Z.
  const glm::mat4 flat = glm::rotate(glm::scale(glm::mat4(1.0f), glm::vec3(1.2f, 0.25f, 1.2f)), glm::radians(90.0f),
                                     glm::vec3(1.0f, 0.0f, 0.0f));
  builder.Add(engine::MeshBuilder::Shape::Torus, flat, glm::vec4(1.0f), 40);
  return builder.Build();
}

std::shared_ptr<engine::Material> SeeThrough(const std::string& name, const glm::vec4& base) {
  auto material = std::make_shared<engine::Material>(name, engine::Material::Queue::Transparent,
                                                     engine::Material::Lighting::Unlit);
  material->SetColor("_BaseColor", base);
  return material;
}

engine::Handle<engine::ParticleSystem> AddParticles(engine::Scene& scene, engine::GameObject& parent,
                                                    engine::ParticleLibrary* library, const std::string& recipe) {
  // A null library or a recipe that does not load gives an empty handle before any object is
  // created, so no child without a particle system is left under the parent.
  if (!library) return {};
  auto loaded = library->Get(recipe);
  if (!loaded) return {};
  engine::GameObject& object = scene.CreateObject(recipe, &parent);
  return engine::Handle<engine::ParticleSystem>(&object.AddComponent<engine::ParticleSystem>(std::move(loaded)));
}

}  // namespace

void BuildWorldStage(engine::Scene& scene, World& world, const std::filesystem::path& particlesDir) {
  engine::GameObject& root = world.Owner();
  world.unitParent = scene.CreateObject("Units", &root).GetHandle();
  world.discoveryPointParent = scene.CreateObject("DiscoveryPoints", &root).GetHandle();
  world.fragmentParent = scene.CreateObject("Fragments", &root).GetHandle();

  // Unseen until an effect tints them with the deposit colour (never the darkness warning's red).
  world.zoneSphereMaterial = SeeThrough("ZoneSphere", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  world.zoneSphereMaterial->SetFloat("_FresnelPower", 2.5f);
  world.zoneMaterial = SeeThrough("ZoneGround", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  world.zoneMaterial->SetFloat("_RadSize", 0.01f);
  world.zoneMaterial->SetColor("_RadColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  world.houseHiddenMaterial = std::make_shared<engine::Material>("HouseHidden");

  engine::GameObject& sphere = scene.CreateObject("ZoneEffectSphere", &root);
  sphere.AddComponent<engine::MeshRenderer>(SphereMesh(), world.zoneSphereMaterial);
  // The ring below is a child of the sphere, so this zero scale collapses both until the effect
  // sets a size.
  sphere.GetTransform().SetLocalScale(glm::vec3(0.0f));
  sphere.SetActive(false);
  world.zoneEffectSphere = sphere.GetHandle();
  engine::GameObject& ground = scene.CreateObject("ZoneGround", &sphere);
  // The offset is in the sphere's space and grows with it: at a sphere scale of 10 the ring sits
  // 0.1 above the sphere's centre.
  ground.GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.01f, 0.0f));
  ground.AddComponent<engine::MeshRenderer>(GroundRingMesh(), world.zoneMaterial);
  ground.SetActive(false);
  world.zoneGround = ground.GetHandle();

  // The library lives only for this call; each particle system is handed its loaded recipe. With
  // an empty path the pointer stays null and the four calls below return empty handles.
  std::unique_ptr<engine::ParticleLibrary> library;
  if (!particlesDir.empty()) library = std::make_unique<engine::ParticleLibrary>(particlesDir.string());
  world.zoneRadialEffectPs = AddParticles(scene, root, library.get(), "DiscoveryStars");
  world.zoneHitRadialEffectPs = AddParticles(scene, root, library.get(), "DeployStars");
  world.portalLightPs = AddParticles(scene, root, library.get(), "StarParticleWorld");
  world.confettiPS = AddParticles(scene, root, library.get(), "Unlocked");
}
