/*
 * Splits an amount over a number of images, moves each along a tween sequence and hands its share
 * to the caller's callback when it ends. Emit creates one Flight per image and keeps it in
 * flights_; StartMotion builds its motion, whose callbacks reach the flight only through a weak
 * pointer. A sequence that completes, a sequence that is killed and a call to Settle all end in
 * Land, which credits a flight once. _aliveCount rises in SpawnImage and falls as images land, and
 * queued idle callbacks wait for it to reach zero. The static supply functions are shared by all
 * emitters; with no SpawnFunction set nothing flies and Emit credits the amount at once.
 */
#include "game/ui/UIEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SaveManagerBase.h"

// One image on its way: what it carries and where its motion is.
struct UIEmitter::Flight {
  engine::Handle<engine::Image> image;
  // Shared by all the images of one Emit call, so the arrival callback lives until the last of
  // them has landed.
  std::shared_ptr<Emission> emission;
  int value = 0;
  engine::TweenHandle sequence;
  // Set by Land before anything else, so a second call for the same flight does nothing.
  bool landed = false;
  TargetSettings end;
  glm::vec2 burstStart{0.0f};
  glm::vec2 drag{0.0f};
  // Taken on the first step of the travel, not when the sequence is built, because the burst moves
  // the image in between.
  glm::vec2 travelStart{0.0f};
  bool travelStarted = false;
};

namespace {

glm::vec2 RandomDirection(engine::Random& random) {
  // A point inside the unit circle, drawn by rejection so every direction is equally likely.
  glm::vec2 p;
  // Points in the corners of the square are drawn again: keeping them would favour the diagonals
  // once the vector is normalised.
  do {
    p = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  } while (glm::dot(p, p) > 1.0f);
  const float length = glm::length(p);
  // A point almost at the centre has no usable direction; zero avoids a division by nearly nothing
  // and leaves the image exactly at the start point.
  return length < 0.00001f ? glm::vec2(0.0f) : p / length;
}

void Place(engine::Image& image, const glm::vec2& position, float scale) {
  if (engine::RectTransform* rect = image.Rect()) rect->SetAnchoredPosition(position);
  image.GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

glm::vec2 PositionOf(const engine::Image& image) {
  const engine::RectTransform* rect = image.Rect();
  return rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
}

}  // namespace

void UIEmitter::SupplyFromImagePool() {
  SpawnFunction = []() -> engine::Image* {
    engine::GameObject* object = PoolManager::Spawn(Pool::Image);
    if (!object) return nullptr;
    engine::Image* image = object->GetComponent<engine::Image>();
    if (!image) {
      engine::Log::Error("UIEmitter: the Image pool's template has no image");
      // The object goes straight back to the pool, since the caller gets null and could not return
      // it.
      PoolManager::Despawn(Pool::Image, *object);
    }
    return image;
  };
  DespawnFunction = [](engine::Image& image) { PoolManager::Despawn(Pool::Image, image.Owner()); };
}

void UIEmitter::Awake() {
  _timeOffset = GetScene().CosmeticRandom().Range(0.0f, 100.0f);
  // Keeps the offset below 100 even if the draw gives the upper bound itself.
  if (_timeOffset >= 100.0f) _timeOffset = 0.0f;
  // The signal's callback holds a handle instead of `this`, so a save that comes after the emitter
  // is gone finds null and does nothing.
  const engine::Handle<UIEmitter> self(this);
  beforeSave_ = SaveManagerBase::BeforeSave.Connect([self] {
    if (UIEmitter* emitter = self.Get()) emitter->Settle();
  });
}

void UIEmitter::OnApplicationPause(bool paused) {
  // The game may be closed while paused: nothing may stay in the air.
  if (paused) Settle();
}

void UIEmitter::OnDestroy() {
  // Calls Land directly for each flight, without going through the handle the tween callbacks
  // check, so values are credited even while the emitter is being destroyed.
  Settle();
  SaveManagerBase::BeforeSave.Disconnect(beforeSave_);
  beforeSave_ = {};
}

float UIEmitter::Now() const { return _timeOffset + static_cast<float>(GetTime().TotalTime()); }

long long UIEmitter::ValueInFlight() const {
  // Summed in a wider type, as several int values together may exceed the range of int.
  long long sum = 0;
  for (const auto& flight : flights_) sum += flight->value;
  return sum;
}

engine::Camera* UIEmitter::GameCamera() const {
  if (engine::Camera* camera = gameCamera.Get()) return camera;
  return CameraManager::THIS ? CameraManager::THIS->gameCamera.Get() : nullptr;
}

glm::vec3 UIEmitter::GetLocal(const TargetSettings& targetSettings) const {
  const glm::vec3 point = targetSettings.GetPosition();
  glm::vec2 screen;
  if (targetSettings.cam == Cam::Game) {
    const engine::Camera* camera = GameCamera();
    screen = camera ? glm::vec2(camera->WorldToScreenPoint(point)) : glm::vec2(point.x, point.z);
  } else {
    // Canvases of the interface and menu cameras draw in window pixels (camera screen space draws
    // as screen space), so a point seen by either is already a screen point.
    screen = glm::vec2(point);
  }
  const engine::RectTransform* rect = Owner().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  // A missing canvas or a scale of zero counts as 1, which keeps the division below valid. At
  // scale 2 the screen point (540, 960) becomes the canvas point (270, 480).
  const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
  const glm::vec2 canvasPoint = screen / scale;
  if (!rect) return glm::vec3(canvasPoint, 0.0f);
  return glm::vec3(rect->CanvasToLocal(canvasPoint) - rect->Size() * rect->Pivot(), 0.0f);
}

glm::vec2 UIEmitter::TravelEnd(const TargetSettings& end) const {
  const std::uint64_t frame = GetScene().GetTime().FrameCount();
  // One measurement is kept, keyed by frame, target and camera. Emissions flying to different ends
  // in the same frame replace each other's entry and measure again, which costs time but never
  // gives one the other's point.
  if (seenEnd_ && seenEnd_->frame == frame && seenEnd_->target == end._targettable && seenEnd_->cam == end.cam)
    return seenEnd_->point;
  seenEnd_ = SeenEnd{frame, end._targettable, end.cam, glm::vec2(GetLocal(end))};
  return seenEnd_->point;
}

engine::Image* UIEmitter::SpawnImage(const engine::Sprite* spriteOverride) {
  engine::Image* image = SpawnFunction ? SpawnFunction() : nullptr;
  if (!image) return nullptr;
  engine::Transform& transform = image->GetTransform();
  transform.SetParent(&GetTransform(), false);
  // A pooled image still has the transform, sprite and colour of its last flight, so each is set
  // anew here.
  transform.SetLocalScale(glm::vec3(1.0f));
  transform.SetLocalPosition(glm::vec3(0.0f));
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine::RectTransform* rect = image->Rect();
  if (!rect) rect = &image->Owner().AddComponent<engine::RectTransform>();
  // Anchored at the emitter's pivot, so an anchored position is a point of GetLocal.
  if (const auto* parent = Owner().GetComponent<engine::RectTransform>())
    rect->SetAnchors(parent->Pivot(), parent->Pivot());
  rect->SetAnchoredPosition(glm::vec2(0.0f));
  image->SetSprite(spriteOverride && spriteOverride->Valid() ? *spriteOverride : imageSettings.sprite);
  image->SetRaycastTarget(imageSettings.raycastTarget);
  image->SetColor(glm::vec4(1.0f));
  // Counted only once an image is really there; each count is taken back by DespawnImage, or by
  // Land when the image is already destroyed.
  ++_aliveCount;
  return image;
}

void UIEmitter::DespawnImage(engine::Image& image) {
  if (DespawnFunction) DespawnFunction(image);
  --_aliveCount;
}

void UIEmitter::Emit(int emitCount, ValueSettings value, const TargetSettings& targetSettingsStart,
                     const TargetSettings& targetSettingsEnd, std::shared_ptr<const MotionData> motionDataSo,
                     Arrival onArriveAction, const engine::Sprite* spriteOverride, bool timeIndependent,
                     std::function<void()> onIdle) {
  int perImage = 0;
  int remainder = 0;
  switch (value.emitterValueType) {
    case EmitterValueType::ValuePerInstance: perImage = value.amount; break;
    case EmitterValueType::TotalValue:
      if (emitCount > 0) {
        perImage = value.amount / emitCount;
        // Integer division drops a rest, which the last image carries: 10 over 3 images gives 3, 3
        // and 4.
        remainder = value.amount - perImage * emitCount;
      }
      break;
    default: throw std::out_of_range("UIEmitter::Emit: unknown value type");
  }
  if (emitCount <= 0) {
    // Nothing flies: a total is credited at once and the emission is complete now.
    if (value.emitterValueType == EmitterValueType::TotalValue && value.amount != 0 && onArriveAction)
      onArriveAction(value.amount);
    if (onIdle) onIdle();
    return;
  }
  // Queued before spawning, so it is found by FireIdleIfDone even when no image comes. It waits
  // for the images of every emission in flight, not just this one.
  if (onIdle) _onAllArrive.push_back(std::move(onIdle));
  if (!motionDataSo) motionDataSo = std::make_shared<const MotionData>();
  const MotionData& motion = *motionDataSo;
  auto emission = std::make_shared<Emission>(Emission{std::move(onArriveAction)});
  engine::Random& random = GetScene().CosmeticRandom();

  (void)GetLocal(targetSettingsEnd);  // measured again on every step of the travel
  const glm::vec2 start(GetLocal(targetSettingsStart));
  std::shared_ptr<Flight> last;
  int spawned = 0;
  for (int i = 0; i < emitCount; ++i) {
    const glm::vec2 at = start + RandomDirection(random) * motion.startRange.Evaluate(Now(), random);
    engine::Image* image = SpawnImage(spriteOverride);
    if (!image) break;
    UIEmitterHelper::SetSize(*image, motion.generalSettings.startSize.Evaluate(Now(), random));
    // Ends tweens still aimed at the reused object. This must come before StartMotion, whose own
    // sequence has the same target and would be killed too.
    GetScene().Tweens().Kill(&image->Owner());
    Place(*image, at, 1.0f);
    auto flight = std::make_shared<Flight>();
    flight->image = image;
    flight->emission = emission;
    flight->value = perImage + (i == emitCount - 1 ? remainder : 0);
    flight->end = targetSettingsEnd;
    flight->burstStart = at;
    flights_.push_back(flight);
    StartMotion(flight, motion, timeIndependent);
    last = flight;
    ++spawned;
  }
  if (spawned < emitCount) {
    // The supply ran dry: the share of the images that never spawned rides on the last one that
    // did, or lands now when none did, so the whole total still arrives.
    const int missing = perImage * (emitCount - spawned) + remainder;
    if (last) {
      // Land reads the value at the landing, so it can still be raised after the motion was set
      // up.
      last->value += missing;
    } else {
      if (missing != 0 && emission->onArrive) emission->onArrive(missing);
      // With no image there is no Land to run the idle callbacks, so they are checked here.
      FireIdleIfDone();
    }
  }
}

// Builds the optional burst with its pause, then the travel. Ranged settings are drawn once, here,
// and stay fixed for the flight; curves and easings are copied into the callbacks, because
// `motion` may be gone before they run.
void UIEmitter::StartMotion(const std::shared_ptr<Flight>& flight, const MotionData& motion, bool timeIndependent) {
  engine::TweenManager& tweens = GetScene().Tweens();
  engine::Random& random = GetScene().CosmeticRandom();
  const engine::Handle<UIEmitter> self(this);
  const std::weak_ptr<Flight> weak = flight;
  engine::SequenceHandle sequence = tweens.CreateSequence();

  const BurstSettings& burst = motion.burstSettings;
  if (burst.burst) {
    const float duration = burst.duration.Evaluate(Now(), random);
    const float pause = burst.endDelay.Evaluate(Now(), random);
    flight->drag = {random.Range(burst.dragRangeHorizontal.first, burst.dragRangeHorizontal.second),
                    random.Range(burst.dragRangeVertical.first, burst.dragRangeVertical.second)};
    const engine::Ease ease = burst.ease;
    const float overshoot = burst.overshoot;
    const engine::ParticleCurve size = burst.sizeOverDuration;
    sequence.Append(tweens
                        .Value<float>(0.0f, 1.0f, duration,
                                      [weak, ease, overshoot, size](float progress) {
                                        auto f = weak.lock();
                                        engine::Image* image = f ? f->image.Get() : nullptr;
                                        if (!image) return;
                                        // The tween itself runs linearly and the easing is applied
                                        // here, so the position follows the eased value while the
                                        // size follows plain progress.
                                        const float eased = engine::Evaluate(ease, progress, overshoot);
                                        Place(*image, f->burstStart + f->drag * eased, size.Evaluate(progress));
                                      })
                        .SetEase(engine::Ease::Linear));
    sequence.AppendInterval(pause);
  }

  const GeneralSettings& general = motion.generalSettings;
  const float duration = general.duration.Evaluate(Now(), random);
  const float overshoot = general.overshootMinMax.Evaluate(Now(), random);
  const engine::Ease ease = general.ease;
  const engine::ParticleCurve size = general.sizeOverDuration;
  sequence.Append(tweens
                      .Value<float>(0.0f, 1.0f, duration,
                                    [self, weak, ease, overshoot, size](float progress) {
                                      auto f = weak.lock();
                                      UIEmitter* emitter = self.Get();
                                      engine::Image* image = f ? f->image.Get() : nullptr;
                                      if (!image || !emitter) return;
                                      if (!f->travelStarted) {
                                        f->travelStart = PositionOf(*image);
                                        f->travelStarted = true;
                                      }
                                      // Not clamped: an easing with overshoot passes the target.
                                      const float s = engine::Evaluate(ease, progress, overshoot);
                                      // Asked for on every step, so the image follows a target
                                      // that moves during the flight.
                                      const glm::vec2 end = emitter->TravelEnd(f->end);
                                      // At s = 1.1 an image going from x = 100 to x = 300 stands
                                      // at 320, past the target. Unlike in the burst, the size
                                      // curve is read at the eased value.
                                      Place(*image, f->travelStart + (end - f->travelStart) * s, size.Evaluate(s));
                                    })
                      .SetEase(engine::Ease::Linear));

  auto land = [self, weak] {
    UIEmitter* emitter = self.Get();
    if (auto f = weak.lock(); f && emitter) emitter->Land(f);
  };
  engine::Image* image = flight->image.Get();
  sequence.SetUpdate(imageSettings.updateType, timeIndependent)
      .SetTarget(image ? engine::TweenTarget(&image->Owner()) : engine::TweenTarget())
      .OnComplete(land)
      // An image taken away mid-flight (its object destroyed) still delivers its value.
      .OnKill(land);
  flight->sequence = sequence;
}

void UIEmitter::Land(const std::shared_ptr<Flight>& flight) {
  if (flight->landed) return;
  // Must precede the Kill below, whose OnKill callback leads back into this method.
  flight->landed = true;
  flights_.erase(std::remove(flights_.begin(), flights_.end(), flight), flights_.end());
  engine::TweenHandle sequence = flight->sequence;
  flight->sequence.Reset();
  sequence.Kill();
  // An image going down with the emitter (its child) is not handed back: the pool forgets it.
  engine::Image* image = flight->image.Get();
  // Either branch lowers _aliveCount once; missing it would keep the emitter from ever being idle.
  if (image && !image->IsDestroyed() && !image->Owner().IsDestroyed())
    DespawnImage(*image);
  else
    --_aliveCount;
  // Runs after the flight has left the list and the count, so a callback that asks for
  // ValueInFlight no longer sees this value. If it emits again, the idle callbacks wait for the
  // new images too.
  if (flight->emission->onArrive) flight->emission->onArrive(flight->value);
  FireIdleIfDone();
}

void UIEmitter::FireIdleIfDone() {
  if (!Idle() || _onAllArrive.empty()) return;
  // Moved out before running, because a callback may call Emit and queue another one, which would
  // otherwise change the vector being looped over.
  std::vector<std::function<void()>> done = std::move(_onAllArrive);
  _onAllArrive.clear();
  for (auto& callback : done) callback();
}

void UIEmitter::Settle() {
  // A copy, since Land erases from flights_; it also keeps each flight alive while it lands.
  const std::vector<std::shared_ptr<Flight>> landing = flights_;
  for (const auto& flight : landing) Land(flight);
}

void UIEmitterHelper::SetSize(engine::Image& image, float size) {
  if (engine::RectTransform* rect = image.Rect()) rect->SetSizeDelta(glm::vec2(size, size));
}

float UIEmitterHelper::Remap(float value, float from1, float to1, float from2, float to2) {
  // Not clamped: from [0, 10] to [100, 200], 5 gives 150 and 15 gives 250. An empty source range
  // divides by zero, and the check below turns that into 0.
  const float result = (value - from1) / (to1 - from1) * (to2 - from2) + from2;
  return std::isfinite(result) ? result : 0.0f;
}
