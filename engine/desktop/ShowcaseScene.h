#pragma once
#include <vector>

namespace engine {

class Scene;
class ModelLibrary;
class UiSystem;
class GameObject;
class Text;
class Image;
class Button;

// A still scene that shows what the renderer does: ground, a row of models from the recipes
// (trees, rocks, ore, buildings, the hero with a tool, a creature, a chest, a portal), a light
// with blob shadows, and a UI panel with Chinese and English text, a button and filled bars.
// The window shows it until the game's own screens are wired in; the render test draws it.
struct ShowcaseScene {
  GameObject* camera = nullptr;
  std::vector<GameObject*> models;
  Text* chinese = nullptr;
  Text* english = nullptr;
  Image* bar = nullptr;
  Image* ring = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

/// Builds the scene's objects into `scene`. Keys missing from `models` are skipped.
void BuildShowcaseScene(Scene& scene, ModelLibrary& models, ShowcaseScene& out);

}  // namespace engine
