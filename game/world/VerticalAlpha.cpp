/*
 * Writes a height band and a fill value into the renderer's material instance, and does nothing
 * without a renderer.
 */
#include "game/world/VerticalAlpha.h"

void VerticalAlpha::OnEnable() {
  if (!meshRenderer) return;
  engine::Material& material = meshRenderer->MaterialInstance();
  material.SetFloat("_MaxY", maxY);
  material.SetFloat("_MinY", minY);
}

void VerticalAlpha::SetFill(float value) {
  if (meshRenderer) meshRenderer->MaterialInstance().SetFloat("_Fill", value);
}
