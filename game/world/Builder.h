#pragma once
// The builder on a structure's model: the zone ring under it and the elements shown while it is
// active. The base shows no assembly (its fills do nothing); PercentBuilder raises the model piece
// by piece and VerticalAlpha fades it in by height. A builder hooks itself into the model's
// despawn, so a clone handed out again by its pool starts clean.
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/render/Material.h"
#include "game/world/UnitModel.h"

class Builder : public engine::Component, public UnitModel::PercentBuilder {
 public:
  // Authored parts of this model's own tree, kept when the pool hands the model out again.
  /// Shown while the builder is active (may be none).
  engine::PartHandle<engine::GameObject> activeElements;
  /// Material of the zone ring ("_RadSize", "_RadColor"); may be none.
  std::shared_ptr<engine::Material> radMaterial;
  /// The zone ring (may be none).
  engine::PartHandle<engine::GameObject> zone;

  virtual void SetActiveElements(bool state);
  /// The fill shown at once (when the model is spawned).
  virtual void FillImmediate(float value) { (void)value; }
  /// The fill shown with the assembly motions (when amounts change).
  virtual void Fill(float value) { (void)value; }
  /// The model goes back to its pool.
  virtual void OnDespawn() {}

  /// Sets the ring material's radius and colour.
  void SetRad(float rad, const glm::vec4& color) override;
  /// Shows the ring and scales it to `scale` in 0.25 s after `delay`; a scale of 0 or less hides
  /// it when the scale is reached.
  void ExpandZone(float scale, float delay) override;
  void SetZoneState(bool state) override;
  void SetPercent(float value) override { Fill(value); }
  void SetPercentImmediate(float value) override { FillImmediate(value); }
  void SetActive(bool state) override { SetActiveElements(state); }

 protected:
  /// Publishes the builder on the model and sets the ring to its resting look.
  void Awake() override;
};
