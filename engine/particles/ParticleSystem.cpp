/*
 * Emits, moves and ages the particles of one effect. A particle is one index across eight parallel
 * vectors, so Spawn, Kill and Clear must change all eight together. Play restarts the cycle and
 * fires the bursts due at its start; Update then runs Simulate, which ages and moves live
 * particles before it emits new ones. Stop ends emission, and live particles run out their time
 * unless cleared. The registry lists the system from OnEnable to OnDisable.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleRegistry.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(const glm::vec3& axis, glm::vec3& u, glm::vec3& v) {
  // The cross product of near-parallel vectors is close to zero and cannot be normalised, so an
  // almost vertical axis takes x as its helper.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, axis));
  v = glm::cross(axis, u);
}

// A uniform height z with a uniform angle covers the sphere evenly; two uniform angles would crowd
// the poles.
glm::vec3 RandomUnit(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * kPi);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleRecipe> recipe) : recipe_(std::move(recipe)) {}

// Live particles are cleared because their size and colour are evaluated against the current
// recipe. Playback stops too, so Play must be called again.
void ParticleSystem::SetRecipe(std::shared_ptr<const ParticleRecipe> recipe) {
  recipe_ = std::move(recipe);
  Clear();
  playing_ = false;
}

ParticleRecipe::Blend ParticleSystem::GetBlend() const {
  return recipe_ ? recipe_->blend : ParticleRecipe::Blend::Alpha;
}

void ParticleSystem::Play() {
  if (!recipe_) return;
  playing_ = true;
  // Arms the stop callback, which Simulate fires once for this run.
  finishPending_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
  // Bursts at the very start leave from where the system stands now, even if it moves
  // before the next frame (an emitter moved between two calls keeps its bursts apart).
  const auto& bursts = recipe_->bursts;
  // Advancing nextBurst_ here keeps Simulate from firing the same bursts again in this cycle.
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f)
    Spawn(static_cast<int>(std::lround(bursts[nextBurst_++].count.Sample(GetScene().CosmeticRandom()))));
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  position_.clear();
  drawSize_.clear();
  drawColor_.clear();
  velocity_.clear();
  age_.clear();
  lifetime_.clear();
  startSize_.clear();
  startColorOf_.clear();
}

// Works while stopped as well, but does not arm the stop callback.
void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::SetStartColor(const glm::vec4& color) {
  startColorOverride_ = true;
  startColor_ = color;
}

void ParticleSystem::OnEnable() { ParticleRegistry::Of(GetScene()).Add(*this); }
void ParticleSystem::OnDisable() { ParticleRegistry::Of(GetScene()).Remove(*this); }
void ParticleSystem::Update() { Simulate(GetTime().DeltaTime()); }

void ParticleSystem::Spawn(int count) {
  if (!recipe_ || count <= 0) return;
  const ParticleRecipe& r = *recipe_;
  // Taking the smaller count before subtracting keeps the unsigned result from wrapping. With a
  // limit of 100 and 95 alive, a request for 20 spawns 5; the other 15 are dropped, not postponed.
  const std::size_t room = static_cast<std::size_t>(std::max(0, r.maxParticles)) - std::min(age_.size(), static_cast<std::size_t>(std::max(0, r.maxParticles)));
  const std::size_t n = std::min(room, static_cast<std::size_t>(count));
  if (n == 0) return;
  Random& random = GetScene().CosmeticRandom();
  const Transform& t = GetTransform();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 lossy = glm::abs(t.LossyScale());
  // Speed and size need a single factor, so the axes are averaged: a scale of (1, 2, 3) gives 2.
  const float scale = (lossy.x + lossy.y + lossy.z) / 3.0f;
  glm::vec3 u, v;
  Basis(r.axis, u, v);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 local(0.0f);
    glm::vec3 dir = r.axis;
    switch (r.shape) {
      case ParticleRecipe::Shape::Point:
        break;
      case ParticleRecipe::Shape::Cone: {
        const float phi = random.Range(0.0f, 2.0f * kPi);
        // The square root spreads points evenly over the disc's area instead of crowding the
        // centre: 0.25 lands at half the radius.
        const float at = r.radius * std::sqrt(random.Value());
        local = (u * std::cos(phi) + v * std::sin(phi)) * at;
        // Uniform over the cap of directions within the half-angle.
        const float cosMax = std::cos(std::clamp(r.angle, 0.0f, 180.0f) * kPi / 180.0f);
        // A half-angle of 25 degrees gives cosMax of about 0.906, so c lies between that and 1.
        const float c = random.Range(cosMax, 1.0f);
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float psi = random.Range(0.0f, 2.0f * kPi);
        dir = r.axis * c + (u * std::cos(psi) + v * std::sin(psi)) * s;
        break;
      }
      case ParticleRecipe::Shape::Sphere: {
        dir = RandomUnit(random);
        // The cube root does the same for a volume: 0.125 lands at half the radius.
        local = dir * (r.radius * std::cbrt(random.Value()));
        break;
      }
      case ParticleRecipe::Shape::Box:
        local = {random.Range(-0.5f, 0.5f) * r.box.x, random.Range(-0.5f, 0.5f) * r.box.y,
                 random.Range(-0.5f, 0.5f) * r.box.z};
        break;
    }
    // Stored in world space, so particles already born do not follow a moving emitter.
    position_.push_back(t.TransformPoint(local));
    velocity_.push_back(rotation * dir * (r.speed.Sample(random) * scale));
    age_.push_back(0.0f);
    // The floor keeps the division by lifetime in RefreshDrawValues away from zero.
    lifetime_.push_back(std::max(1e-3f, r.lifetime.Sample(random)));
    startSize_.push_back(r.size.Sample(random) * scale);
    if (startColorOverride_) {
      startColorOf_.push_back(startColor_);
    } else {
      startColorOf_.push_back(r.startColorA + (r.startColorB - r.startColorA) * random.Value());
    }
    // Placeholders that bring all vectors to the same length before RefreshDrawValues writes by
    // index.
    drawSize_.push_back(0.0f);
    drawColor_.push_back(glm::vec4(0.0f));
    RefreshDrawValues(age_.size() - 1);
  }
}

// Moves the last particle into the gap, which avoids shifting the rest but changes their order.
// Index i then holds another particle or lies past the end.
void ParticleSystem::Kill(std::size_t i) {
  const std::size_t last = age_.size() - 1;
  if (i != last) {
    position_[i] = position_[last];
    drawSize_[i] = drawSize_[last];
    drawColor_[i] = drawColor_[last];
    velocity_[i] = velocity_[last];
    age_[i] = age_[last];
    lifetime_[i] = lifetime_[last];
    startSize_[i] = startSize_[last];
    startColorOf_[i] = startColorOf_[last];
  }
  position_.pop_back();
  drawSize_.pop_back();
  drawColor_.pop_back();
  velocity_.pop_back();
  age_.pop_back();
  lifetime_.pop_back();
  startSize_.pop_back();
  startColorOf_.pop_back();
}

void ParticleSystem::RefreshDrawValues(std::size_t i) {
  const float life = std::clamp(age_[i] / lifetime_[i], 0.0f, 1.0f);
  drawSize_[i] = startSize_[i] * recipe_->sizeOverLife.Evaluate(life);
  drawColor_[i] = startColorOf_[i] * recipe_->colorOverLife.Evaluate(life);
}

void ParticleSystem::Simulate(float dt) {
  if (!recipe_) return;
  const ParticleRecipe& r = *recipe_;
  if (dt > 0.0f) {
    const float fall = kGravity * r.gravity * dt;
    // With drag 1, a step of 0.1 s keeps 0.9 of the velocity; the clamp stops a long frame from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - r.drag * dt);
    for (std::size_t i = 0; i < age_.size();) {
      age_[i] += dt;
      if (age_[i] >= lifetime_[i]) {
        Kill(i);
        // i stays put, because Kill has just moved an unvisited particle into this slot.
        continue;
      }
      velocity_[i].y -= fall;
      velocity_[i] *= keep;
      position_[i] += velocity_[i] * dt;
      RefreshDrawValues(i);
      ++i;
    }
  }
  // Emission after movement, so particles born this frame start exactly at the emitter.
  float remaining = dt;
  while (playing_ && remaining > 0.0f) {
    // A step never crosses the end of a cycle, so a long frame is split and can span several
    // cycles.
    const float step = std::min(remaining, r.duration - cycleTime_);
    // The fraction is carried over: a rate of 25 over 0.1 s owes 2.5, spawns 2 and leaves 0.5 for
    // the next step.
    emitDebt_ += r.rate * step;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Spawn(due);
    cycleTime_ += step;
    remaining -= step;
    while (nextBurst_ < r.bursts.size() && r.bursts[nextBurst_].time <= cycleTime_)
      Spawn(static_cast<int>(std::lround(r.bursts[nextBurst_++].count.Sample(GetScene().CosmeticRandom()))));
    if (cycleTime_ >= r.duration) {
      if (r.looping) {
        // Bursts at time 0 of the new cycle fire on the next step, which may fall in the next
        // frame.
        cycleTime_ = 0.0f;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
  // Waits for the last particle to die, not just for emission to end. The flag is cleared before
  // the callback so that a Play called inside it can arm it again.
  if (finishPending_ && !playing_ && age_.empty()) {
    finishPending_ = false;
    // Last statement: the callback may re-pool or deactivate this object.
    if (stopAction == StopAction::Callback && onStopped) onStopped(*this);
  }
}

}  // namespace engine
