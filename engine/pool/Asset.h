#pragma once
#include <string>
#include <utility>

namespace engine {

// Anything the asset loader can deliver: a template, a sprite, a sound. Loaded assets are shared
// and immutable; whoever needs one keeps its load handle until it releases it.
class Asset {
 public:
  explicit Asset(std::string key) : key_(std::move(key)) {}
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  /// The asset key it was loaded by.
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

}  // namespace engine
