#pragma once
// A stand-in for the shared image pool of the icon emitters: a fixed number of image objects in the
// scene, handed out and taken back through the emitters' supply functions. `limit` caps how many
// may be out at once (a pool running dry). Restores the previous supply when it goes away.
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIEmitter.h"

struct ImageSupply {
  /// Held by handle: an image destroyed with whatever it hung under is never handed out again.
  std::vector<engine::Handle<engine::Image>> free;
  int out = 0;
  int limit = 1 << 30;
  int spawned = 0;
  /// Anchored position of each image as it was returned (where it landed).
  std::vector<glm::vec2> returnedAt;
  std::function<engine::Image*()> previousSpawn = UIEmitter::SpawnFunction;
  std::function<void(engine::Image&)> previousDespawn = UIEmitter::DespawnFunction;

  ImageSupply(engine::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& object = scene.CreateObject("Icon");
      object.AddComponent<engine::RectTransform>();
      free.emplace_back(&object.AddComponent<engine::Image>());
      object.SetActive(false);
    }
    UIEmitter::SpawnFunction = [this]() -> engine::Image* {
      engine::Image* image = nullptr;
      while (!image && !free.empty() && out < limit) {
        image = free.back().Get();
        free.pop_back();
      }
      if (!image) return nullptr;
      image->Owner().SetActive(true);
      ++out;
      ++spawned;
      return image;
    };
    UIEmitter::DespawnFunction = [this](engine::Image& image) {
      // An image whose rectangle is already gone (the scene tearing down) landed nowhere.
      const engine::RectTransform* rect = image.Rect();
      returnedAt.push_back(rect ? rect->AnchoredPosition() : glm::vec2(0.0f));
      // Back at the root, as a pool keeps its clones: an image left under its emitter would go
      // down with it and be handed out again after it was destroyed.
      image.Owner().SetActive(false);
      image.GetTransform().SetParent(nullptr, false);
      free.emplace_back(&image);
      --out;
    };
  }
  ~ImageSupply() {
    UIEmitter::SpawnFunction = previousSpawn;
    UIEmitter::DespawnFunction = previousDespawn;
  }
  ImageSupply(const ImageSupply&) = delete;
  ImageSupply& operator=(const ImageSupply&) = delete;
};

/// A motion with fixed timings (0.1 s fling, 0.1 s pause, 0.2 s travel), so every image of an
/// emission lands in the same frame, in spawn order.
inline std::shared_ptr<MotionData> FixedMotion(bool burst = true) {
  auto motion = std::make_shared<MotionData>();
  motion->startRange = RangedValue::Constant(10.0f);
  motion->burstSettings.burst = burst;
  motion->burstSettings.duration = RangedValue::Constant(0.1f);
  motion->burstSettings.endDelay = RangedValue::Constant(0.1f);
  motion->generalSettings.duration = RangedValue::Constant(0.2f);
  motion->generalSettings.ease = engine::Ease::Linear;
  return motion;
}
