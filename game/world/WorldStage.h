#pragma once
// The world's own scene parts: the parents that spawned units, discovery points and fragments
// live under, the expanding sphere and ground of the zone effect with their materials, and the
// particle systems the world plays itself.
#include <filesystem>

namespace engine {
class Scene;
}
class World;

/// Builds the parts under `world`'s object and points the world's references at them. The
/// particle systems read their recipes from `particlesDir`; without one they stay unset.
void BuildWorldStage(engine::Scene& scene, World& world, const std::filesystem::path& particlesDir);
