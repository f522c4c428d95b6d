#pragma once
#include <functional>
#include <string>

#include "engine/pool/Asset.h"

namespace engine {

class GameObject;
class Scene;

// A loaded object template: the factory that builds one clone (components, children) onto a fresh
// object named like the template.
class Template : public Asset {
 public:
  /// Builds the clone's components and children onto `root`, which already has the template's name.
  using Factory = std::function<void(GameObject& root)>;

  Template(std::string key, std::string name, Factory factory);

  const std::string& Name() const { return name_; }
  /// A new clone under `parent` (none = scene root); the caller owns it through the scene.
  GameObject& Instantiate(Scene& scene, GameObject* parent = nullptr) const;

 private:
  std::string name_;
  Factory factory_;
};

}  // namespace engine
