#pragma once
// The time-travel clock: a face with one tick per age over the game screen, whose arms spin from
// the age the hero leaves to the one it goes to while the year below runs with them and the
// world slows to a standstill. Its whole run is on real time, so it ends although the world it
// slowed has stopped.
#include <functional>
#include <vector>

#include "engine/Handle.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TimeClock : public engine::Component {
 public:
  /// Marks on the face, one per age.
  static constexpr int kTicks = 10;
  /// The intro feeds the first quarter of the progress, the end the last.
  static constexpr float kIntroDuration = 0.65f;
  static constexpr float kMainDelay = 0.75f;
  static constexpr float kEndDuration = 0.5f;
  /// The mask opens to this side (canvas units).
  static constexpr float kMaskSize = 450.0f;

  engine::PartHandle<engine::Canvas> canvas;
  engine::PartHandle<engine::GameObject> scalePivot;
  /// One mark per age step, in face order.
  std::vector<engine::PartHandle<engine::GameObject>> ticks;
  engine::PartHandle<engine::Text> timeTMP;
  engine::PartHandle<engine::GameObject> shortArm;
  engine::PartHandle<engine::GameObject> longArm;
  /// Eases the run from the elapsed fraction (authored; linear when empty).
  engine::ParticleCurve smoothCurve;
  engine::PartHandle<engine::ParticleSystem> sparkPS;
  engine::PartHandle<engine::RectTransform> mask;

  /// Runs the clock from `fromLevel` to `toLevel` (levels, 1-based) in `totalDuration` real
  /// seconds after its intro; `onUpdate` gets the progress (0 … 0.25 in the intro, 0.25 … 1.25
  /// in the run, 1.25 … 1.75 in its end) and `onComplete` runs once at the end.
  void AnimateTime(int fromLevel, int toLevel, float totalDuration, std::function<void(float)> onUpdate,
                   std::function<void()> onComplete);
  /// The arms' angle for a level: −360 / ticks × level.
  static float Index2Angle(int levelIndex);
  /// Punches the tick of `index` (none outside the face), the year and the long arm.
  void PunchTick(int index, float power);
  /// Gives the world its speed back at once and stops everything the clock runs.
  void OnDespawn();
  /// The run (intro, main part or end) is going on.
  bool Running() const;
  /// The tick index last punched.
  int LastTickIndex() const { return lastIndex_; }

 protected:
  void OnDestroy() override;

 private:
  /// The main part's step at elapsed fraction `e`.
  void Step(float e);
  void CheckUniqueTick(float s);
  static void SetAngle(engine::GameObject* arm, float degrees);

  engine::TweenHandle mainTween_;
  engine::TweenHandle introTween_;
  engine::TweenHandle endTween_;
  engine::Handle<engine::AudioSource> harp_;
  engine::Handle<engine::AudioSource> tickTock_;
  std::function<void(float)> onUpdate_;
  int fromLevel_ = 1;
  int toLevel_ = 2;
  int startTime_ = 0;
  int endTime_ = 0;
  float startAngle_ = 0.0f;
  float finishAngle_ = 0.0f;
  float shortFinish_ = 0.0f;
  bool decreasing_ = false;
  int lastIndex_ = 0;
};
