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
  std::vector<engine::Image*> free;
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
      free.push_back(&object.AddComponent<engine::Image>());
      object.SetActive(false);
    }
    UIEmitter::SpawnFunction = [this]() -> engine::Image* {
      if (free.empty() || out >= limit) return nullptr;
      engine::Image* image = free.back();
      free.pop_back();
      image->Owner().SetActive(true);
      ++out;
      ++spawned;
      return image;
    };
    UIEmitter::DespawnFunction = [this](engine::Image& image) {
      returnedAt.push_back(image.Rect()->AnchoredPosition());
      image.Owner().SetActive(false);
      free.push_back(&image);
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
