#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

// The authored description of one low-poly model: primitive parts (or other models) placed in
// the model's space, with a colour per age, and named anchor points (where bars and effects
// attach). Loaded from content/models/*.json by ModelLibrary and never changed afterwards.
struct ModelRecipe {
  struct Part {
    MeshBuilder::Shape shape = MeshBuilder::Shape::Box;
    /// When set, the part is that whole model (placed and tinted) instead of a primitive.
    std::string model;
    glm::vec3 offset{0.0f};
    /// Euler angles in degrees, in the transform's convention.
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    /// One colour per age (index 0 = first age); an age past the list uses the last.
    std::vector<glm::vec4> colors{glm::vec4(1.0f)};
    int segments = 8;
  };

  std::string key;
  /// What a reviewer reads ("Pine tree, stone age"); not shown to players.
  std::string name;
  std::vector<Part> parts;
  /// Model-space points by name ("bar", "effect", "hit").
  std::map<std::string, glm::vec3> anchors;
  /// Radius of the blob shadow; 0 derives it from the model's footprint.
  float shadowRadius = 0.0f;
  /// Drawn in the transparent queue, so the alpha of its colours shows (shadows, glows).
  bool transparent = false;
  std::string source;
};

}  // namespace engine
