#pragma once
// Where an icon flight starts or ends: something with a position, asked again every frame so a
// moving target is followed. A UI element answers its point on the screen (overlay canvases draw
// in screen pixels), anything else its world position.
#include <memory>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Handle.h"

class Targettable {
 public:
  virtual ~Targettable() = default;
  virtual glm::vec3 GetPosition() const { return glm::vec3(0.0f); }
};

// Follows an object. Held by handle: once the object is destroyed or handed out again, its last
// known position stands, so a flight to a unit that left still ends where the unit was.
class TargettableTransform : public Targettable {
 public:
  explicit TargettableTransform(engine::GameObject& target);
  glm::vec3 GetPosition() const override;

 private:
  engine::Handle<engine::GameObject> _target;
  mutable glm::vec3 last_{0.0f};
};

class TargettableVector3 : public Targettable {
 public:
  explicit TargettableVector3(const glm::vec3& target) : _target(target) {}
  glm::vec3 GetPosition() const override { return _target; }

 private:
  glm::vec3 _target;
};

// A flight end: the point and the camera it is seen through.
struct TargetSettings {
  enum class Cam : int { Game = 0, UI = 1, Menu = 2 };
  Cam cam = Cam::Game;
  std::shared_ptr<const Targettable> _targettable;

  glm::vec3 GetPosition() const { return _targettable ? _targettable->GetPosition() : glm::vec3(0.0f); }

  static TargetSettings At(Cam cam, const glm::vec3& point) {
    return {cam, std::make_shared<TargettableVector3>(point)};
  }
  static TargetSettings Following(Cam cam, engine::GameObject& target) {
    return {cam, std::make_shared<TargettableTransform>(target)};
  }
};
