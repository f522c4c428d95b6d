#pragma once
// One lit circle over the dark ground: a zone's light or the hero's. Registered masks are what
// the radial mask manager feeds to the ground shader; changing a radius marks them for a refresh.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"

class RadialMask : public engine::Component {
 public:
  /// Joins the registered masks (once, however often it registers).
  void Register();
  float Radius() const { return radius_; }
  /// Stores the radius and marks the masks for a refresh.
  void SetRadius(float radius);
  glm::vec3 Position() const;

  /// The registered masks in registration order (a mask that went away reads as none).
  static const std::vector<engine::Handle<RadialMask>>& Registered() { return registered_; }
  /// Forgets every mask (each world load).
  static void ClearRegistered() { registered_.clear(); Dirty = true; }
  /// Set when a mask joined or changed; the manager clears it once it has refreshed the ground.
  inline static bool Dirty = false;

 private:
  float radius_ = 0.0f;
  inline static std::vector<engine::Handle<RadialMask>> registered_;
};
