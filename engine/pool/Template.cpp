/*
 * Creates an object named after the template, then lets the factory fill it in; with an empty
 * factory it stays bare.
 */
#include "engine/pool/Template.h"

#include "engine/Scene.h"

namespace engine {

Template::Template(std::string key, std::string name, Factory factory)
    : Asset(std::move(key)), name_(std::move(name)), factory_(std::move(factory)) {}

GameObject& Template::Instantiate(Scene& scene, GameObject* parent) const {
  GameObject& root = scene.CreateObject(name_, parent);
  if (factory_) factory_(root);
  return root;
}

}  // namespace engine
