#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

class GameObject;
class ModelLibrary;
class TemplateRegistry;

// The model of a pooled object, built from its recipe: a mesh renderer with the recipe's mesh,
// material queue and blob shadow, and an empty child "Anchor <name>" at each named anchor, so bars
// and effects find where to attach with FindChild. Models used in every age switch their colours
// with SetAge.
class RecipeModel : public Component {
 public:
  RecipeModel(std::shared_ptr<ModelLibrary> library, std::string key) : library_(std::move(library)), key_(std::move(key)) {}

  const std::string& Key() const { return key_; }
  int Age() const { return age_; }
  /// Age index (0 = first age); the mesh of that age's colours replaces the current one.
  void SetAge(int age);

  /// Builds the model of `key` onto `root` (what the registered templates do).
  static RecipeModel& Build(GameObject& root, std::shared_ptr<ModelLibrary> library, const std::string& key);

 private:
  std::shared_ptr<ModelLibrary> library_;
  std::string key_;
  int age_ = 0;
};

/// Adds an empty child "Anchor <name>" to `root` at each anchor of the recipe of `key`.
void AddModelAnchors(GameObject& root, const ModelLibrary& library, const std::string& key);

/// What a game adds to every model clone once it is built (its own parts), or none.
using ModelFinisher = std::function<void(GameObject& root)>;

/// Registers a template for every recipe of the library under the asset key `prefix` + recipe key
/// ("Model/Resource3"), for pools to load by key; `finish` runs on each clone after the recipe's
/// parts. The library must stay loaded (it is shared).
void RegisterModelTemplates(TemplateRegistry& registry, std::shared_ptr<ModelLibrary> library,
                            const std::string& prefix = "Model/", ModelFinisher finish = {});

}  // namespace engine
