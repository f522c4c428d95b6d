#pragma once
// The ground under the play area, as the environment describes it: a height for every point of
// the x–z plane. Physics answers ground-height and ray-projection questions through it, so units
// stand on the terrain and screen taps land where the player sees the ground.
#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Ray.h"

namespace engine {

class HeightField {
 public:
  virtual ~HeightField() = default;
  /// Height (world y) of the ground at (x, z). Must be defined everywhere (clamp at the edges).
  virtual float HeightAt(float x, float z) const = 0;
  /// Largest height anywhere; the ray projection starts its search below it.
  virtual float MaxHeight() const = 0;
  /// Smallest height anywhere.
  virtual float MinHeight() const = 0;
};

/// The flat ground at one height; what physics uses until the environment provides its own.
class FlatHeightField final : public HeightField {
 public:
  explicit FlatHeightField(float height = 0.0f) : height_(height) {}
  float HeightAt(float, float) const override { return height_; }
  float MaxHeight() const override { return height_; }
  float MinHeight() const override { return height_; }

 private:
  float height_;
};

/// Where `ray` first meets the ground of `field`, or nullopt when it never does (it points up
/// or runs parallel above the highest ground). Exact for flat ground; on uneven ground the ray
/// is marched in steps of `step` world units and the crossing refined by bisection, so a ridge
/// narrower than the step can be missed.
std::optional<glm::vec3> ProjectRayOnGround(const HeightField& field, const Ray& ray, float step = 0.25f,
                                            float maxDistance = 1000.0f);

}  // namespace engine
