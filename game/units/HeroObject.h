#pragma once
// The hero lives in the scene and is never pooled: its object (the player, its tool, sensor,
// zone checker, light and ground pointer) is built once with the scene and handed to the world.
namespace engine {
class Scene;
class GameObject;
}  // namespace engine
#include <filesystem>

class World;

/// Builds the hero; its ceremony's effects come from the particle recipes in `particlesDir` (none
/// without one: the ceremony then plays without them).
void AddHero(engine::Scene& scene, engine::GameObject& parent, World& world,
             const std::filesystem::path& particlesDir = {});
