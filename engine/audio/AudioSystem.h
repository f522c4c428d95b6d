#pragma once
// The scene's sound device: holds the backend every AudioSource plays through (the null backend
// until the app installs a real one) and lets it reclaim finished voices once per frame.
#include <memory>

#include "engine/Scene.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSystem : public SceneSystem {
 public:
  AudioSystem();
  /// The scene's audio system, created (with the null backend) on first use.
  static AudioSystem& Of(Scene& scene);

  /// Replaces the device; voices of the old one are dropped with it.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  void Render(Scene& scene) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
