#pragma once
// Turns a gain into a burst of small images that fly across the screen to where the value is
// shown, crediting the value piece by piece as each image lands. One emitter sits on an overlay
// canvas; its images come from and go back to the shared image supply, never made per flight.
//
// Value is never lost on the way: when the supply gives fewer images than asked, the share of the
// missing ones rides on the last image that did spawn (or is credited at once when none did), and
// every image still in the air lands at once (Settle) when the game is paused, before every save
// and when the emitter goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Signal.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MotionData.h"
#include "game/ui/Targettable.h"

enum class EmitterValueType : int { TotalValue = 0, ValuePerInstance = 1 };

struct ValueSettings {
  EmitterValueType emitterValueType = EmitterValueType::TotalValue;
  int amount = 0;
};

struct ImageSettings {
  engine::Sprite sprite;
  bool raycastTarget = false;
  bool maskable = true;
  engine::UpdateLoop updateType = engine::UpdateLoop::Normal;
};

class UIEmitter : public engine::Component {
 public:
  using Cam = TargetSettings::Cam;
  /// Gets the value one image carries.
  using Arrival = std::function<void(int value)>;

  /// Cameras of the three spaces. Without a game camera the camera manager's is used, and without
  /// either a world point is read on the ground plane (x, z) as it is (headless). The interface and
  /// menu canvases draw in window pixels, so points seen by those cameras need no projection.
  engine::Handle<engine::Camera> gameCamera;
  engine::Handle<engine::Camera> uiCamera;
  engine::Handle<engine::Camera> menuCamera;
  ImageSettings imageSettings;

  /// The image supply shared by every emitter; none spawned means the image is skipped (its value
  /// still arrives). SupplyFromImagePool points both at the pool manager's image pool.
  inline static std::function<engine::Image*()> SpawnFunction;
  inline static std::function<void(engine::Image&)> DespawnFunction;
  static void SupplyFromImagePool();

  /// Starts one emission of `emitCount` images carrying `value`. `onArrive` runs once per image as
  /// it lands; `onIdle` runs once, when no image of this emitter is in flight any more (at once
  /// for an emission of no images, which credits its whole total at once). `spriteOverride`, when
  /// given and valid, replaces the default sprite; `timeIndependent` flights ignore the time scale.
  /// A value type outside the enumeration throws std::out_of_range.
  void Emit(int emitCount, ValueSettings value, const TargetSettings& targetSettingsStart,
            const TargetSettings& targetSettingsEnd, std::shared_ptr<const MotionData> motionDataSo,
            Arrival onArriveAction, const engine::Sprite* spriteOverride = nullptr, bool timeIndependent = false,
            std::function<void()> onIdle = nullptr);

  /// The point of `targetSettings` in this emitter's rectangle, relative to its pivot; z = 0.
  glm::vec3 GetLocal(const TargetSettings& targetSettings) const;
  /// An image from the supply, under this emitter, reset and counted as in flight; none when the
  /// supply gives none.
  engine::Image* SpawnImage(const engine::Sprite* spriteOverride);
  void DespawnImage(engine::Image& image);

  bool Idle() const { return _aliveCount == 0; }
  int AliveCount() const { return _aliveCount; }
  /// The emitter's clock (its random offset + game time), at which ranged settings are read.
  float Now() const;
  /// Sum of the values the images in flight carry.
  long long ValueInFlight() const;
  /// Lands every image in flight now, in the order they were spawned, crediting their values.
  void Settle();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  struct Emission {
    Arrival onArrive;
  };
  struct Flight;
  void StartMotion(const std::shared_ptr<Flight>& flight, const MotionData& motion, bool timeIndependent);
  void Land(const std::shared_ptr<Flight>& flight);
  /// Runs and clears the idle callbacks once nothing is in flight.
  void FireIdleIfDone();
  engine::Camera* GameCamera() const;
  /// GetLocal of a flight's end, measured once a frame for all the images flying to it.
  glm::vec2 TravelEnd(const TargetSettings& end) const;

  float _timeOffset = 0.0f;
  int _aliveCount = 0;
  std::vector<std::function<void()>> _onAllArrive;
  std::vector<std::shared_ptr<Flight>> flights_;
  // The images of an emission all fly to one end: where it stood this frame. The end is held, so
  // no other end made later can take its place in memory.
  struct SeenEnd {
    std::uint64_t frame = 0;
    std::shared_ptr<const Targettable> target;
    TargetSettings::Cam cam = TargetSettings::Cam::Game;
    glm::vec2 point{0.0f};
  };
  mutable std::optional<SeenEnd> seenEnd_;
  engine::SignalId beforeSave_;
};

// Small helpers of the emitter's motion.
struct UIEmitterHelper {
  static void SetSize(engine::Image& image, float size);
  /// Maps `value` from [from1, to1] onto [from2, to2]; 0 when the result is not finite.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};
