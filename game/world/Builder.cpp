#include "game/world/Builder.h"

#include "engine/Scene.h"

void Builder::Awake() {
  if (UnitModel* model = Owner().GetComponent<UnitModel>()) {
    model->builder = this;
    // Chained, so the model's other parts keep their own despawn hooks.
    std::function<void()> previous = std::move(model->onDespawn);
    // The builder is part of the model, so it outlives every call of the model's hook.
    model->onDespawn = [this, previous] {
      if (previous) previous();
      OnDespawn();
    };
  }
  SetRad(0.01f, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Builder::SetActiveElements(bool state) {
  if (activeElements) activeElements->SetActive(state);
}

void Builder::SetRad(float rad, const glm::vec4& color) {
  if (!radMaterial) return;
  radMaterial->SetFloat("_RadSize", rad);
  radMaterial->SetColor("_RadColor", color);
}

void Builder::ExpandZone(float scale, float delay) {
  engine::GameObject* ring = zone.Get();
  if (!ring) return;
  ring->SetActive(true);
  engine::TweenManager& tweens = GetScene().Tweens();
  engine::Transform& t = ring->GetTransform();
  tweens.Kill(&t);
  const engine::Handle<engine::GameObject> handle(ring);
  tweens.Scale(t, scale, 0.25f).SetEase(engine::Ease::OutQuad).SetDelay(delay).OnComplete([handle, scale] {
    if (engine::GameObject* r = handle.Get(); r && scale <= 0.0f) r->SetActive(false);
  });
}

void Builder::SetZoneState(bool state) {
  if (zone) zone->SetActive(state);
}
