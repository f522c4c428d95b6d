/*
 * Gives a renderer its private material on request: new if null, cloned if not yet owned.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::MaterialInstance() {
  if (!material_) {
    material_ = std::make_shared<Material>();
  } else if (!ownsMaterial_) {
    material_ = material_->Clone();
  }
  ownsMaterial_ = true;
  return *material_;
}

}  // namespace engine
