#pragma once
#include <string>
#include <utility>

#include "engine/pool/Asset.h"

namespace engine {

// A sprite delivered by key; the renderer draws it by its image name, so loading it only has to
// say which image the key stands for.
class SpriteAsset : public Asset {
 public:
  SpriteAsset(std::string key, std::string image) : Asset(std::move(key)), image_(std::move(image)) {}
  const std::string& Image() const { return image_; }

 private:
  std::string image_;
};

}  // namespace engine
