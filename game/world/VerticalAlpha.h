#pragma once
// A builder that fades its mesh in from the bottom up: the fill goes to the material's "_Fill",
// and the height band it fades over ("_MinY" to "_MaxY") is set each time it becomes active.
#include "engine/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Builder.h"

class VerticalAlpha : public Builder {
 public:
  /// Part of the model (see Builder).
  engine::PartHandle<engine::MeshRenderer> meshRenderer;
  float maxY = 1.0f;
  float minY = 0.0f;

  void FillImmediate(float value) override { SetFill(value); }
  void Fill(float value) override { SetFill(value); }

 protected:
  void OnEnable() override;

 private:
  void SetFill(float value);
};
