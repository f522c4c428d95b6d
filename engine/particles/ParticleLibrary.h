#pragma once
// Particle recipes by name, read from a content folder (one <Name>.json per effect) on first
// request and shared by every system that plays them.
#include <map>
#include <memory>
#include <string>

#include "engine/particles/ParticleRecipe.h"

namespace engine {

class ParticleLibrary {
 public:
  explicit ParticleLibrary(std::string directory);

  /// The recipe `name`, read on first use; nullptr (and an error logged once) when the file is
  /// missing or malformed. Names are plain file stems: anything with a path separator is refused.
  std::shared_ptr<const ParticleRecipe> Get(const std::string& name);
  /// Adds or replaces a recipe in memory (tests, generated effects).
  void Put(const std::string& name, ParticleRecipe recipe);
  const std::string& Directory() const { return directory_; }

 private:
  std::string directory_;
  std::map<std::string, std::shared_ptr<const ParticleRecipe>> recipes_;  // null = failed before
};

}  // namespace engine
