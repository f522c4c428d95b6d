#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Transform.h"

namespace engine {

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  near_ = std::max(nearPlane, 1e-4f);
  // Keeps the depth range from collapsing, which the projection divides by: near 0.3 with far 0.1
  // gives far 0.3004.
  far_ = std::max(farPlane, near_ * 1.001f + 1e-4f);
}

float Camera::Aspect() const {
  // Zero or less means no explicit aspect, so the pixel size decides: 540 by 960 gives 0.5625.
  if (aspect_ > 0.0f) return aspect_;
  return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_) : 1.0f;
}

void Camera::SetViewportSize(int width, int height) {
  pixelWidth_ = std::max(width, 1);
  pixelHeight_ = std::max(height, 1);
}

bool Camera::SeesLayer(int layer) const {
  // The range test must come first, since shifting a 32-bit value by 32 or more is undefined.
  return layer >= 0 && layer < 32 && (cullingMask_ & (1u << static_cast<unsigned>(layer))) != 0;
}

const glm::mat4& Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  if (viewBuilt_ && viewPose_ == t.PoseVersion()) return view_;
  // The camera's own frame (scale ignored) with z mirrored: its forward becomes the -z that the
  // projection looks down, and its +x stays screen-right.
  glm::mat4 frame = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  view_ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(frame);
  viewPose_ = t.PoseVersion();  // taken after the pose was read, so any later move changes it
  viewBuilt_ = true;
  return view_;
}

CameraView Camera::View() const { return {ViewMatrix(), ProjectionMatrix(), pixelWidth_, pixelHeight_}; }

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const { return View().WorldToViewportPoint(world); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Ray ray = ViewportPointToRay(glm::vec2(viewport));
  // The ray's direction has unit length; scale it so its component along forward is z.
  const glm::vec3 forward = GetTransform().Forward();
  const float along = glm::dot(ray.direction, forward);
  // With a 90 degree view and aspect 1, viewport (1, 0.5, 10) has along = 0.707, so the ray is
  // stretched to 14.14 and ends 10 ahead and 10 right.
  return ray.origin + ray.direction * (viewport.z / std::max(along, 1e-6f));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  const Transform& t = GetTransform();
  const glm::quat r = t.Rotation();
  // The point seen at this viewport position one unit ahead, before rotation. The ray starts at
  // the eye, not on the near plane.
  const glm::vec3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
  Ray ray;
  ray.origin = t.Position();
  ray.direction = glm::normalize(r * local);
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& screen) const {
  return {screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_)};
}

bool Camera::SphereInView(const glm::vec3& center, float radius) const {
  const glm::vec4 v = ViewMatrix() * glm::vec4(center, 1.0f);
  const float depth = -v.z;
  if (depth + radius < near_ || depth - radius > far_) return false;
  const float tanY = std::tan(glm::radians(fieldOfView_) * 0.5f);
  const float tanX = tanY * Aspect();
  // Distance from the point to each side plane through the eye, with the planes' normals
  // normalised so the radius compares in world units.
  const float nx = 1.0f / std::sqrt(1.0f + tanX * tanX);
  const float ny = 1.0f / std::sqrt(1.0f + tanY * tanY);
  // abs() tests the left and right planes together. At 90 degrees and aspect 1, x = 12 at depth 10
  // lies 1.41 outside: radius 1 is culled, radius 2 kept. A sphere just off a corner can pass both
  // side tests though it is out of view.
  if ((std::abs(v.x) - depth * tanX) * nx > radius) return false;
  if ((std::abs(v.y) - depth * tanY) * ny > radius) return false;
  return true;
}

}  // namespace engine
