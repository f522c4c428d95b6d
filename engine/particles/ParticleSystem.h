#pragma once
// A CPU particle system driven by a shared recipe. Particles live in the scene frame: once born
// they no longer follow the object, so moving an emitter between two bursts leaves the first
// burst where it was. The render backend draws the live particles as camera-facing quads from
// Positions(), Sizes() and Colors(), which always have ParticleCount() elements.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/particles/ParticleRecipe.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  /// What happens when a played system has finished (not emitting and no particle left).
  enum class StopAction { None, Callback };

  explicit ParticleSystem(std::shared_ptr<const ParticleRecipe> recipe = nullptr);

  /// Replaces the recipe; live particles are cleared.
  void SetRecipe(std::shared_ptr<const ParticleRecipe> recipe);
  const ParticleRecipe* Recipe() const { return recipe_.get(); }

  /// Starts a new emission cycle from time 0 (bursts fire again); particles alive stay.
  void Play();
  /// Stops emitting; particles alive finish their lives unless `clear`.
  void Stop(bool clear = false);
  /// Removes every live particle at once.
  void Clear();
  /// Emits `count` particles now from the current position, whether playing or not.
  void Emit(int count);
  /// True while the emission cycle runs (a looping system until Stop).
  bool IsPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !age_.empty(); }

  /// Overrides the recipe's start colour for particles born from now on.
  void SetStartColor(const glm::vec4& color);
  void ResetStartColor() { startColorOverride_ = false; }

  StopAction stopAction = StopAction::None;
  /// Called once when a played system with StopAction::Callback has finished; it may
  /// deactivate or re-pool the object.
  std::function<void(ParticleSystem&)> onStopped;

  /// Advances the simulation by `dt` seconds (Update does this with the frame's game time).
  void Simulate(float dt);

  std::size_t ParticleCount() const { return age_.size(); }
  std::span<const glm::vec3> Positions() const { return position_; }
  std::span<const float> Sizes() const { return drawSize_; }
  std::span<const glm::vec4> Colors() const { return drawColor_; }
  ParticleRecipe::Blend GetBlend() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Spawn(int count);
  void Kill(std::size_t index);
  void RefreshDrawValues(std::size_t index);

  std::shared_ptr<const ParticleRecipe> recipe_;
  bool playing_ = false;
  bool finishPending_ = false;  // played since the last finish callback
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;      // fractional particles owed by the rate
  std::size_t nextBurst_ = 0;
  bool startColorOverride_ = false;
  glm::vec4 startColor_{1.0f};

  // Structure of arrays: the renderer reads the first three without copying.
  std::vector<glm::vec3> position_;
  std::vector<float> drawSize_;
  std::vector<glm::vec4> drawColor_;
  std::vector<glm::vec3> velocity_;
  std::vector<float> age_;
  std::vector<float> lifetime_;
  std::vector<float> startSize_;
  std::vector<glm::vec4> startColorOf_;
};

}  // namespace engine
