#pragma once
// Keeps a model part's up axis pointing at a target (a carried load leaning toward its motion
// point, or standing straight at its stand point), optionally copying another part's local turn.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class UpPointer : public engine::Component {
 public:
  /// The transform aligned; none means this object.
  engine::PartHandle<engine::GameObject> thisTransform;
  engine::PartHandle<engine::GameObject> motionTarget;
  engine::PartHandle<engine::GameObject> standTarget;
  engine::PartHandle<engine::GameObject> currentTarget;
  /// `mimic` copies the local rotation of `mimicTarget` every frame (both optional).
  engine::PartHandle<engine::GameObject> mimic;
  engine::PartHandle<engine::GameObject> mimicTarget;

  void SetStandTarget() { currentTarget = standTarget; }
  /// Switches to the stand target and aligns at once.
  void SetStandImmediate();
  void SetMotionTarget() { currentTarget = motionTarget; }
  void SetEnabled(bool value) { Component::SetEnabled(value); }
  /// Aligns now.
  void Align();

 protected:
  void Awake() override { currentTarget = motionTarget; }
  void Update() override { Align(); }
};
