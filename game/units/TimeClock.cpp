#include "game/units/TimeClock.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/SettingsManager.h"

namespace {

// The year of a level. The clock reads the level it leaves and the one it goes to, which for the
// cinematic is level 10 and for the last playable age the first age after it: both are authored,
// and a level outside the table reads its nearest authored level rather than past the table.
int YearOf(int level) {
  const GameData* data = SSingleton<GameData>::THIS;
  if (!data || data->levels.empty()) return 0;
  const int last = static_cast<int>(data->levels.size());
  return data->levels[static_cast<std::size_t>(std::clamp(level, 1, last) - 1)].visualData.time;
}

void SetTimeScale(float value) {
  if (GameManager* manager = GameManager::THIS) manager->SetGameTimeScale(value);
}

void PlayLooping(engine::Handle<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.Get()) {
    s->loop = true;
    s->Play();
  }
}

}  // namespace

float TimeClock::Index2Angle(int levelIndex) { return -360.0f / static_cast<float>(kTicks) * static_cast<float>(levelIndex); }

void TimeClock::SetAngle(engine::GameObject* arm, float degrees) {
  if (arm) arm->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

bool TimeClock::Running() const { return mainTween_.IsActive() || introTween_.IsActive() || endTween_.IsActive(); }

void TimeClock::AnimateTime(int fromLevel, int toLevel, float totalDuration, std::function<void(float)> onUpdate,
                            std::function<void()> onComplete) {
  engine::TweenManager& tweens = GetScene().Tweens();
  mainTween_.Kill();
  introTween_.Kill();
  endTween_.Kill();
  onUpdate_ = std::move(onUpdate);

  // 1. The mask opens.
  if (engine::RectTransform* rect = mask.Get()) {
    tweens.Kill(rect);
    rect->SetSizeDelta({kMaskSize, 0.0f});
    const engine::Handle<engine::RectTransform> handle(rect);
    tweens
        .To<glm::vec2>(
            [handle] { return handle.Get() ? handle->SizeDelta() : glm::vec2(0.0f); },
            [handle](glm::vec2 v) {
              if (engine::RectTransform* r = handle.Get()) r->SetSizeDelta(v);
            },
            glm::vec2(kMaskSize, kMaskSize), 0.65f)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled()
        .SetTarget(rect);
  }

  // 2. The years at both ends.
  fromLevel_ = fromLevel;
  toLevel_ = toLevel;
  startTime_ = YearOf(fromLevel);
  endTime_ = YearOf(toLevel);
  if (engine::Text* text = timeTMP.Get()) text->SetText(GameDataExtensions::Time2AgeName(startTime_));

  // 3. The arms start at the age left; the short one makes four more turns on its way.
  startAngle_ = Index2Angle(fromLevel);
  finishAngle_ = Index2Angle(toLevel);
  shortFinish_ = finishAngle_ + 1440.0f;
  decreasing_ = toLevel < fromLevel;
  lastIndex_ = 0;
  SetAngle(shortArm.Get(), startAngle_);
  SetAngle(longArm.Get(), startAngle_);
  if (engine::GameObject* pivot = scalePivot.Get()) pivot->GetTransform().SetLocalScale(glm::vec3(0.86f));

  // 4. The intro feeds the first quarter of the progress.
  const engine::Handle<TimeClock> self(this);
  introTween_ = tweens
                    .Value<float>(0.0f, 0.25f, kIntroDuration,
                                  [self](float v) {
                                    if (TimeClock* clock = self.Get(); clock && clock->onUpdate_) clock->onUpdate_(v);
                                  })
                    .SetEase(engine::Ease::Linear)
                    .SetUnscaled();

  // 5. The harp and the ticking start with the main part.
  AudioManagerExtensions::GetAudioSource(SFX::TimeClockAscendHarp, [self](engine::AudioSource& source) {
    if (TimeClock* clock = self.Get()) {
      clock->harp_ = &source;
      if (clock->mainTween_.IsPlaying() && clock->mainTween_.Elapsed() > 0.0f) PlayLooping(clock->harp_);
    }
  });
  AudioManagerExtensions::GetAudioSource(SFX::TimeClockTickTock, [self](engine::AudioSource& source) {
    if (TimeClock* clock = self.Get()) {
      clock->tickTock_ = &source;
      if (clock->mainTween_.IsPlaying() && clock->mainTween_.Elapsed() > 0.0f) PlayLooping(clock->tickTock_);
    }
  });

  // 6. The main part, on real time: the world it slows to a standstill cannot hold it up.
  const float duration = std::max(totalDuration, 0.01f);
  mainTween_ = tweens
                   .Value<float>(0.0f, 1.0f, duration,
                                 [self](float e) {
                                   if (TimeClock* clock = self.Get()) clock->Step(e);
                                 })
                   .SetEase(engine::Ease::Linear)
                   .SetDelay(kMainDelay)
                   .SetUnscaled()
                   .OnStart([self] {
                     if (TimeClock* clock = self.Get()) {
                       PlayLooping(clock->harp_);
                       PlayLooping(clock->tickTock_);
                     }
                   });
  // 7. Its end, still on real time; onComplete runs once, as the last thing the clock does.
  mainTween_.OnComplete([self, onComplete = std::move(onComplete)] {
    TimeClock* clock = self.Get();
    if (!clock) return;
    AudioManagerExtensions::PlayOneShot(SFX::TimeBendEnd);
    clock->endTween_ = clock->GetScene()
                           .Tweens()
                           .Value<float>(0.0f, 1.0f, kEndDuration,
                                         [self](float e) {
                                           if (TimeClock* c = self.Get(); c && c->onUpdate_) c->onUpdate_(e + 1.25f);
                                         })
                           .SetEase(engine::Ease::Linear)
                           .SetUnscaled()
                           .OnComplete([onComplete] {
                             if (onComplete) onComplete();
                           });
  });
}

void TimeClock::Step(float e) {
  const float s = std::clamp(smoothCurve.keys.empty() ? e : smoothCurve.Evaluate(e), 0.0f, 1.0f);
  CheckUniqueTick(s);
  if (engine::ParticleSystem* sparks = sparkPS.Get()) sparks->Emit(static_cast<int>(s * 15.0f));
  if (engine::Text* text = timeTMP.Get())
    text->SetText(GameDataExtensions::Time2AgeName(
        static_cast<int>(std::lround(static_cast<float>(startTime_) + s * static_cast<float>(endTime_ - startTime_)))));
  SetAngle(shortArm.Get(), startAngle_ + s * (shortFinish_ - startAngle_));
  SetAngle(longArm.Get(), startAngle_ + s * (finishAngle_ - startAngle_));
  if (engine::GameObject* pivot = scalePivot.Get()) pivot->GetTransform().SetLocalScale(glm::vec3(0.86f + 0.25f * s));
  // The world slows to a standstill as the clock reaches the next age.
  SetTimeScale(1.0f - s);
  if (onUpdate_) onUpdate_(e + 0.25f);
}

void TimeClock::CheckUniqueTick(float s) {
  const float v = static_cast<float>(fromLevel_) + static_cast<float>(toLevel_ - fromLevel_) * s;
  const int index = static_cast<int>(decreasing_ ? std::ceil(v) : std::floor(v));
  if (index == lastIndex_) return;
  lastIndex_ = index;
  const float e = mainTween_.IsActive() ? std::clamp(mainTween_.ElapsedPercentage(), 0.0f, 1.0f) : 1.0f;
  PunchTick(index - 1, 2.0f * e);
}

void TimeClock::PunchTick(int index, float power) {
  engine::TweenManager& tweens = GetScene().Tweens();
  // Counted from the end of the face; an index beyond it (a travel past the ages on the face)
  // punches no tick but still sounds.
  const int position = static_cast<int>(ticks.size()) - 1 - index;
  if (position >= 0 && position < static_cast<int>(ticks.size()))
    if (engine::GameObject* tick = ticks[static_cast<std::size_t>(position)].Get()) {
      tweens.Kill(&tick->GetTransform(), true);
      tweens.PunchScale(tick->GetTransform(), {-0.15f, -0.075f, 0.0f}, 0.35f).SetUnscaled();
    }
  if (engine::Text* text = timeTMP.Get()) {
    engine::Transform& t = text->GetTransform();
    tweens.Kill(&t, true);
    tweens.PunchScale(t, {0.2f * power, 0.2f * power, 0.0f}, 0.3f).SetUnscaled();
  }
  if (engine::GameObject* arm = longArm.Get()) {
    engine::Transform& t = arm->GetTransform();
    tweens.Kill(&t, true);
    tweens.PunchScale(t, glm::vec3(-0.075f), 0.25f).SetUnscaled();
  }
  const float pitch = index < 0 ? 0.9f : 0.9f + 0.2f * std::clamp(static_cast<float>(index) / 10.0f, 0.0f, 1.0f);
  AudioManagerExtensions::PlayOneShot(SFX::TimeClockTick, std::nullopt, pitch);
  if (const VisualData* visual = SSingleton<VisualData>::THIS) SettingsManager::Vibrate(visual->vib.zoneArriveVib);
}

void TimeClock::OnDespawn() {
  // Back to full speed at once: nothing eases the world out of its standstill.
  if (GameManager* manager = GameManager::THIS) manager->SetGameTimeScaleImmediate(1.0f);
  mainTween_.Kill();
  introTween_.Kill();
  endTween_.Kill();
  onUpdate_ = nullptr;
  for (engine::Handle<engine::AudioSource>* source : {&harp_, &tickTock_}) {
    if (engine::AudioSource* s = source->Get()) s->Stop();
    source->Reset();
  }
}

void TimeClock::OnDestroy() {
  if (Running()) OnDespawn();
}
