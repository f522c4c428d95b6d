/*
 * Loads recipes from JSON files by name and caches the outcome of the first request, failures
 * included, so a bad file is not opened again unless Put replaces its entry.
 */
#include "engine/particles/ParticleLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

ParticleLibrary::ParticleLibrary(std::string directory) : directory_(std::move(directory)) {}

std::shared_ptr<const ParticleRecipe> ParticleLibrary::Get(const std::string& name) {
  if (auto it = recipes_.find(name); it != recipes_.end()) return it->second;
  std::shared_ptr<const ParticleRecipe> result;
  // The name becomes part of a file path, so this test has to come before the path is built.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    Log::Error("particles: refused recipe name '", name, "'");
  } else {
    const std::string path = directory_ + "/" + name + ".json";
    std::ifstream in(path);
    if (!in) {
      Log::Error("particles: ", path, ": cannot open");
    } else {
      // The last argument turns parse exceptions off; a syntax error then yields a discarded
      // value, tested below.
      nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
      ParticleRecipe recipe;
      std::string error;
      if (j.is_discarded()) {
        Log::Error("particles: ", path, ": not valid JSON");
      } else if (!ParticleRecipe::FromJson(j, path, recipe, error)) {
        Log::Error("particles: ", error);
      } else {
        // Put applies the same fallback to a recipe without a name.
        if (recipe.name.empty()) recipe.name = name;
        result = std::make_shared<const ParticleRecipe>(std::move(recipe));
      }
    }
  }
  recipes_[name] = result;
  return result;
}

void ParticleLibrary::Put(const std::string& name, ParticleRecipe recipe) {
  if (recipe.name.empty()) recipe.name = name;
  recipes_[name] = std::make_shared<const ParticleRecipe>(std::move(recipe));
}

}  // namespace engine
