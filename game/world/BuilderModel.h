#pragma once
// The model of a building raised piece by piece, made from its recipe: the recipe's mesh is cut
// into horizontal bands, bottom first, and each band is one piece of a PercentBuilder, so a
// structure visibly grows from its foundation up as it fills. The missing bands are drawn as a
// faint ghost, and a flat ring on the ground marks where to stand to deposit.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class ModelLibrary;
class TemplateRegistry;
}  // namespace engine
class PercentBuilder;

class BuilderModel {
 public:
  /// Pieces a recipe is cut into: fine enough that the first one (and the light it lets grow)
  /// stands well before the first tool of an age is unlocked.
  static constexpr int kPieces = 10;

  /// The triangles of `mesh` split into `count` bands of equal height by the height of each
  /// triangle's centre (a band may be empty); none for an empty mesh or a count below 1.
  static std::vector<std::shared_ptr<const engine::Mesh>> Slice(const engine::Mesh& mesh, int count);
  /// Builds the model of `key` onto `root`: a UnitModel with its animators and a PercentBuilder, its
  /// pieces, ghost and ring. A key the library does not know gives a builder without pieces (logged).
  static PercentBuilder& Build(engine::GameObject& root, const std::shared_ptr<engine::ModelLibrary>& library,
                               const std::string& key);
  /// Registers Build for each of `keys` under `prefix` + key, in place of their plain models.
  static void RegisterTemplates(engine::TemplateRegistry& registry, std::shared_ptr<engine::ModelLibrary> library,
                                const std::vector<std::string>& keys, const std::string& prefix = "Model/");
};
