#include "game/units/Tool.h"

#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/Colorizer.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/world/UnitModel.h"

namespace {
// Height of the model parent in the motions' rest pose (the idle motion bobs about it).
constexpr float kMotionRestHeight = 1.0f;

// The parent is set first, so the neutral pose written afterwards is relative to it and replaces
// whatever pose the model arrived with.
void Seat(engine::GameObject& model, engine::GameObject* parent) {
  engine::Transform& t = model.GetTransform();
  if (parent) t.SetParent(&parent->GetTransform(), false);
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Affects just the first mesh renderer found in the model; a model without one is left as it is.
void SetFresnel(engine::GameObject& model, const glm::vec4& color, float power) {
  if (engine::MeshRenderer* renderer = model.GetComponentInChildren<engine::MeshRenderer>()) {
    renderer->MaterialInstance().SetColor("_FresnelColor", color);
    renderer->MaterialInstance().SetFloat("_FresnelPower", power);
  }
}
}  // namespace

Tool& Tool::AddTo(engine::GameObject& owner) {
  engine::Scene& scene = owner.GetScene();
  engine::GameObject& object = scene.CreateObject("Tool", &owner);
  Tool& tool = object.AddComponent<Tool>();
  engine::GameObject& rotator = scene.CreateObject("Rotator", &object);
  // The motions hold the model about a unit up (their rest pose, from which it rises to deploy
  // and its shadow shrinks), while a model stands on its feet at its origin: the rotator takes
  // that unit back, so the feet meet the ground and the shadow lies under them.
  rotator.GetTransform().SetLocalPosition(glm::vec3(0.0f, -kMotionRestHeight, 0.0f));
  engine::GameObject& modelParent = scene.CreateObject("ModelParent", &rotator);
  tool.rotator = rotator.GetHandle();
  tool.modelParent = modelParent.GetHandle();
  tool.shadowParent = scene.CreateObject("ShadowParent", &object).GetHandle();
  tool.barAnchor = scene.CreateObject("BarAnchor", &object).GetHandle();
  SplineMotionPlayer& motions = object.AddComponent<SplineMotionPlayer>();
  motions.target = modelParent.GetHandle();
  tool.animator = motions;
  return tool;
}

void Tool::SetAnimationSpeed(float speed) {
  if (SplineMotionPlayer* player = animator.Get()) player->speed = speed;
}

float Tool::AnimationSpeed() const {
  const SplineMotionPlayer* player = animator.Get();
  // Without a player the speed is 0, so a caller that derives a cycle length from 1 / speed must
  // allow for that.
  return player ? player->speed : 0.0f;
}

void Tool::SetMotions(const ToolMotions& motions) {
  SplineMotionPlayer* player = animator.Get();
  if (!player) return;
  player->dataIdle = motions.idle;
  player->dataWalk = motions.walk;
  player->dataAttack = motions.attack;
  player->dataDeploy = motions.deploy;
}

void Tool::SetModel(engine::GameObject* model, int colorIndex, bool animate, int groupIndex, bool sfx) {
  (void)colorIndex;
  if (!model) return;
  umt = model->GetHandle();
  Seat(*model, modelParent.Get());
  // Seated, the model's feet are at the tool's origin in the rest pose: its bar anchor's place on
  // the model is its place on the tool.
  if (engine::GameObject* anchor = barAnchor.Get())
    if (const UnitModel* parts = model->GetComponent<UnitModel>(); parts && parts->progressBarTarget)
      anchor->GetTransform().SetLocalPosition(parts->progressBarTarget->GetTransform().LocalPosition());
  GetScene().Tweens().Kill(&model->GetTransform());
  const VisualData* visual = SSingleton<VisualData>::THIS;
  if (visual && groupIndex >= 0 && groupIndex < static_cast<int>(visual->groupColors.size()))
    if (Colorizer* colorizer = model->GetComponentInChildren<Colorizer>())
      colorizer->Colorize(visual->groupColors[static_cast<std::size_t>(groupIndex)]);
  if (animate) Animate(sfx);
  if (visual) {
    if (groupIndex != 0)
      SetFresnel(*model, visual->enemyFresnelColor, 1.0f);
    else
      SetFresnel(*model, visual->friendlyFresnelColor, 3.89f);
  }
}

void Tool::Animate(bool sfx) {
  engine::GameObject* model = umt.Get();
  if (!model) return;
  engine::Transform& t = model->GetTransform();
  // The spin is added to the current rotation, so an earlier one has to stop first or the two
  // would add up.
  GetScene().Tweens().Kill(&t);
  GetScene()
      .Tweens()
      .LocalRotate(t, glm::vec3(0.0f, -360.0f, 0.0f), 0.45f, engine::RotateMode::LocalAxisAdd)
      .SetEase(engine::Ease::InOutSine);
  if (sfx) AudioManagerExtensions::PlayOneShot(SFX::ToolRotate);
}

// Seats the model without storing it in `umt`, so Animate and Deflect keep acting on the earlier
// model, whose running tweens are stopped here.
void Tool::SetHiddenModel(engine::GameObject& model) {
  Seat(model, modelParent.Get());
  if (engine::GameObject* current = umt.Get()) GetScene().Tweens().Kill(&current->GetTransform());
}

void Tool::Deflect(const glm::vec3& focal, bool left) {
  (void)focal;
  engine::GameObject* model = umt.Get();
  if (!model) return;
  engine::Transform& t = model->GetTransform();
  GetScene().Tweens().Kill(&t);
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const glm::vec3 turn = left ? glm::vec3(360.0f, -360.0f, 0.0f) : glm::vec3(-360.0f, 360.0f, 0.0f);
  // Spun in the hand's own axes: it comes back seated in the hand however the hero turns during
  // the spin (a spin about the world's axes ends at the world rotation it began from, which
  // leaves the tool crooked in a hand that has turned meanwhile).
  GetScene().Tweens().LocalRotate(t, turn, 0.6f, engine::RotateMode::LocalAxisAdd).SetDelay(0.1f).SetEase(engine::Ease::OutSine);
}

void Tool::SpawnOtherVisuals() {
  // Gives back a shadow that is already out, so repeated calls never hold more than one.
  DespawnOtherVisuals();
  if (engine::GameObject* spawned = PoolManager::Spawn(Pool::ToolShadow, shadowParent.Get())) {
    Seat(*spawned, shadowParent.Get());
    shadow = spawned->GetHandle();
    if (SplineMotionPlayer* player = animator.Get()) player->shadow = shadow;
  }
}

void Tool::DespawnOtherVisuals() {
  engine::GameObject* current = shadow.Get();
  // The handle is cleared before the object returns to the pool, so the tool no longer refers to a
  // shadow that may be handed out again.
  shadow.Reset();
  if (current) PoolManager::Despawn(Pool::ToolShadow, *current);
}

void Tool::Sync(const Tool& other) {
  SplineMotionPlayer* mine = animator.Get();
  const SplineMotionPlayer* theirs = other.animator.Get();
  if (mine && theirs) mine->Sync(*theirs);
}

void Tool::PlayAnimation(InteractionType interactionType) {
  SplineMotionPlayer* player = animator.Get();
  if (!player) return;
  switch (interactionType) {
    case InteractionType::Attack: player->PlayAnimation(SplineMotionPlayer::AnimationType::Attack); break;
    case InteractionType::Deploy: player->PlayAnimation(SplineMotionPlayer::AnimationType::Deploy); break;
    case InteractionType::Walk: player->PlayAnimation(SplineMotionPlayer::AnimationType::Walk); break;
    case InteractionType::Idle: player->PlayAnimation(SplineMotionPlayer::AnimationType::Idle); break;
  }
}

// Stops the motions alone; the model and shadow stay, and no method of Tool turns the player back
// on.
void Tool::Disable() {
  if (SplineMotionPlayer* player = animator.Get()) player->SetEnabled(false);
}

void Tool::SetRotation(const glm::quat& rotation) {
  if (engine::GameObject* r = rotator.Get()) r->GetTransform().SetRotation(rotation);
}

void Tool::PunchScale(float amount, float duration) {
  engine::GameObject* target = scaleAnimator.Get();
  if (!target) target = modelParent.Get();
  if (!target) return;
  engine::Transform& t = target->GetTransform();
  GetScene().Tweens().Kill(&t);
  // A punch swings around the scale it starts from. Without this reset, one that interrupts
  // another would take the half-swung scale as its base.
  t.SetLocalScale(glm::vec3(1.0f));
  GetScene().Tweens().PunchScale(t, glm::vec3(amount), duration);
}
