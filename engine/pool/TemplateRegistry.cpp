/*
 * Maps asset keys to the producers that make their assets. A template is stored as a producer too,
 * one that builds a new Template from its captured key, name and factory on each call, so lookups
 * need just one table. An unknown key gives an empty producer or false, which the caller has to
 * check.
 */
#include "engine/pool/TemplateRegistry.h"

#include <algorithm>

namespace engine {

void TemplateRegistry::RegisterTemplate(const std::string& assetKey, std::string name, Template::Factory factory) {
  RegisterAsset(assetKey, [assetKey, name = std::move(name), factory = std::move(factory)]() -> std::shared_ptr<Asset> {
    return std::make_shared<Template>(assetKey, name, factory);
  });
}

void TemplateRegistry::RegisterAsset(const std::string& assetKey, Producer producer, bool offThread) {
  // Registering a key again replaces its earlier entry.
  entries_[assetKey] = Entry{std::move(producer), offThread};
}

void TemplateRegistry::Unregister(const std::string& assetKey) { entries_.erase(assetKey); }

bool TemplateRegistry::IsOffThread(const std::string& assetKey) const {
  auto it = entries_.find(assetKey);
  return it != entries_.end() && it->second.offThread;
}

TemplateRegistry::Producer TemplateRegistry::ProducerOf(const std::string& assetKey) const {
  auto it = entries_.find(assetKey);
  return it == entries_.end() ? Producer{} : it->second.producer;
}

std::vector<std::string> TemplateRegistry::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace engine
