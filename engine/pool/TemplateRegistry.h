#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/pool/Asset.h"
#include "engine/pool/Template.h"

namespace engine {

// What every asset key stands for: a template factory or any other asset producer. The game
// registers its templates at boot; the asset loader asks the registry when a key is loaded.
class TemplateRegistry {
 public:
  /// Builds the asset of a key; returning none makes the load fail. May run on a worker thread
  /// when registered as such, so it must then touch nothing but its own inputs.
  using Producer = std::function<std::shared_ptr<Asset>()>;

  /// Registers (or replaces) the template of `assetKey`, whose clones are named `name`.
  void RegisterTemplate(const std::string& assetKey, std::string name, Template::Factory factory);
  /// Registers (or replaces) any asset; `offThread` producers run on a worker (file work).
  void RegisterAsset(const std::string& assetKey, Producer producer, bool offThread = false);
  void Unregister(const std::string& assetKey);

  bool Contains(const std::string& assetKey) const { return entries_.count(assetKey) != 0; }
  bool IsOffThread(const std::string& assetKey) const;
  /// The producer of a key, or an empty function when the key is unknown.
  Producer ProducerOf(const std::string& assetKey) const;
  /// Registered keys, sorted (for content checks).
  std::vector<std::string> Keys() const;

 private:
  struct Entry {
    Producer producer;
    bool offThread = false;
  };
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
