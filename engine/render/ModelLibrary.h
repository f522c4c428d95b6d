#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/ModelRecipe.h"

namespace engine {

// Every model recipe by key, and the meshes built from them (one per key and age, built on first
// use and kept). Keys are the pool names of the game's models ("Resource3", "Tool12").
//
// Recipe files hold {"palette": {"wood": "#8a5a32", ...}, "models": {"Key": {...}, ...}}. A colour
// is "#rrggbb", "#rrggbbaa", "$name" of a palette entry, or a list of those, one per age.
class ModelLibrary {
 public:
  /// Loads every .json file of the folder (sorted by name). A bad file or recipe is reported
  /// (file, key path, what was expected) and skipped; the rest still load. False on any error.
  bool LoadDirectory(const std::string& folder);
  /// Loads one file's text; `source` names it in errors.
  bool LoadText(const std::string& text, const std::string& source);

  bool Has(const std::string& key) const { return recipes_.count(key) != 0; }
  const ModelRecipe* Find(const std::string& key) const;
  std::vector<std::string> Keys() const;
  std::size_t Size() const { return recipes_.size(); }

  /// The mesh of `key` for age index `age` (clamped), or null for an unknown key.
  std::shared_ptr<const Mesh> GetMesh(const std::string& key, int age = 0);
  /// Model-space anchor; false when the model or the anchor is unknown.
  bool Anchor(const std::string& key, const std::string& anchor, glm::vec3& out) const;
  /// True when the model is meant for the transparent queue (its colours' alpha shows).
  bool IsTransparent(const std::string& key) const;
  /// Blob shadow radius of the model (authored, or half its footprint's diagonal).
  float ShadowRadius(const std::string& key, int age = 0);

  /// Every error reported so far, one line each.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  bool ParseFile(const nlohmann::json& root, const std::string& source);
  /// Adds the file's named colours; a file may use colours another file names.
  bool ParsePalette(const nlohmann::json& root, const std::string& source);
  bool ParseRecipe(const std::string& key, const nlohmann::json& j, const std::string& source, ModelRecipe& out);
  bool ParseColors(const nlohmann::json& j, const std::string& where, std::vector<glm::vec4>& out);
  bool ParseColor(const nlohmann::json& j, const std::string& where, glm::vec4& out);
  void Error(const std::string& message);
  bool Append(const ModelRecipe& recipe, int age, const glm::mat4& placement, const glm::vec4& tint,
              class MeshBuilder& builder, int depth);

  std::map<std::string, ModelRecipe> recipes_;
  std::map<std::string, glm::vec4> palette_;
  std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>> meshes_;
  std::vector<std::string> errors_;
};

}  // namespace engine
