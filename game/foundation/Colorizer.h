#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/ColorizerData.h"

// Tints an authored object with one colour group: the particles it emits and its mesh's base
// colour (a unit family's bars and effects share the group's colours).
class Colorizer : public engine::Component {
 public:
  using ColorizerData = ::ColorizerData;

  /// Optional: takes the particle colour.
  engine::PartHandle<engine::ParticleSystem> ps;
  /// Optional: its own material copy takes the material colour as "_BaseColor".
  engine::PartHandle<engine::MeshRenderer> mr;

  /// Applies `data` to whichever of the two is set (and still alive).
  void Colorize(const ColorizerData& data) {
    if (engine::ParticleSystem* particles = ps.Get()) particles->SetStartColor(data.particleColor);
    if (engine::MeshRenderer* renderer = mr.Get()) renderer->MaterialInstance().SetColor("_BaseColor", data.materialColor);
  }
};
