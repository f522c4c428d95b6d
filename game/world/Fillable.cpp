/*
 * Gives a unit its progress bar and level badge, both pooled objects held by handle. When the
 * model is finished, SpawnBars creates what the unit type's rule asks for, the progress bar first,
 * because that bar may carry a badge of its own, which is then adopted instead of spawning a
 * second one. When the model goes, the two are released in the opposite order. The many small
 * setters pass their values to whichever view is present and do nothing without one. A separate
 * tween can fill the bar as a countdown that ends in WatchAd2Unlock.
 */
#include "game/world/Fillable.h"

#include "engine/GameObject.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"

namespace {
// An unset or vanished part gives null, which lets the callers fall through to their next choice.
engine::Transform* TransformOf(const engine::PartHandle<engine::GameObject>& object) {
  engine::GameObject* o = object.Get();
  return o ? &o->GetTransform() : nullptr;
}
// A bar of nothing to fill reads empty rather than not a number.
float FillOf(int current, int max) { return max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f; }

}  // namespace

engine::CanvasRenderMode Fillable::GetRenderModeProgressBar() const {
  return GameDataExtensions::Rules(GetUnitType()).renderMode;
}
engine::CanvasRenderMode Fillable::GetRenderModeLevelBar() const {
  return GameDataExtensions::Rules(GetUnitType()).renderModeLevelBar;
}
float Fillable::GetProgressScale() const { return GameDataExtensions::Rules(GetUnitType()).progressScale; }
float Fillable::GetLevelBarScale() const { return GameDataExtensions::Rules(GetUnitType()).levelBarScale; }
glm::vec4 Fillable::GetProgressBarColor() const {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // Without the visual settings the bar is plain white.
  return visual ? visual->genericProgressColor : glm::vec4(1.0f);
}
bool Fillable::CanDisplayLevel() const { return GameDataExtensions::Rules(GetUnitType()).displayLevel; }
int Fillable::GetSortOderProgressBar() const { return GameDataExtensions::Rules(GetUnitType()).sortOder; }
int Fillable::GetSortOderLevelBar() const { return GameDataExtensions::Rules(GetUnitType()).sortOderLevelBar; }

engine::Transform* Fillable::GetLevelBarRenderTarget() const {
  // A target on the model wins, then the one authored on the unit, then the unit's own transform,
  // so the result is never null. The progress bar's target is chosen in the same way.
  if (UnitModel* m = Model(); m && m->levelBarTarget) return &m->levelBarTarget->GetTransform();
  if (engine::Transform* t = TransformOf(levelBarTarget)) return t;
  return &GetTransform();
}

engine::Transform* Fillable::GetProgressBarRenderTarget() const {
  if (UnitModel* m = Model(); m && m->progressBarTarget) return &m->progressBarTarget->GetTransform();
  if (engine::Transform* t = TransformOf(progressTarget)) return t;
  return &GetTransform();
}

IProgressBar* Fillable::ProgressBar() const {
  // Looked up anew on each call, so a bar that has disappeared reads as none instead of leaving a
  // stale pointer.
  engine::GameObject* bar = currentProgressbar_.Get();
  return bar ? bar->GetComponent<IProgressBar>() : nullptr;
}

ILevelBar* Fillable::LevelBar() const {
  // The adopted badge is a raw pointer into the progress bar's object, so it is handed out only
  // while that bar's handle still resolves.
  if (adoptedLevelBar_) return currentProgressbar_ ? adoptedLevelBar_ : nullptr;
  engine::GameObject* bar = currentLevelBar_.Get();
  return bar ? bar->GetComponent<ILevelBar>() : nullptr;
}

void Fillable::OnSpawnProgressBar(bool naturalSpawn) {
  // Must come before the key is renewed: the old bar goes back to the pool named by the key it was
  // spawned with, even if the unit now asks for another.
  OnDespawnProgressBar();
  pbPoolKey = GetProgressBarPoolKey();
  // A culled unit, or one that opts out, ends here without a bar, and OnSpawnProgressBarFinished
  // is not called.
  if (!IsVisibleByCullSystem() || ShouldSkipProgressbarSpawn()) return;
  engine::GameObject* bar = PoolManager::Spawn(pbPoolKey);
  if (!bar) return;
  currentProgressbar_ = bar->GetHandle();
  if (IProgressBar* view = ProgressBar())
    if (engine::Transform* target = GetProgressBarRenderTarget())
      view->Follow(*target, GetRenderModeProgressBar(), GetSortOderProgressBar(), GetProgressScale());
  OnSpawnProgressBarFinished(naturalSpawn);
}

void Fillable::OnDespawnProgressBar() {
  engine::GameObject* bar = currentProgressbar_.Get();
  if (!bar) {
    currentProgressbar_.Reset();
    return;
  }
  if (adoptedLevelBar_) {
    // The badge goes with the bar that carries it.
    adoptedLevelBar_ = nullptr;
  }
  // The view is reset while the object is still held, so that the pool does not receive a bar with
  // this unit's state.
  if (IProgressBar* view = bar->GetComponent<IProgressBar>()) view->ResetBar();
  currentProgressbar_.Reset();
  PoolManager::Despawn(pbPoolKey, *bar);
}

void Fillable::OnSpawnLevelBar(bool naturalSpawn) {
  OnDespawnLevelBar();
  if (!IsVisibleByCullSystem() || ShouldSkipLevelBarSpawn()) return;
  // Relies on the progress bar having been spawned already; otherwise its own badge is not found
  // and a separate one is taken from the pool.
  if (IProgressBar* view = ProgressBar(); view && view->OwnLevelBar()) {
    adoptedLevelBar_ = view->OwnLevelBar();
  } else {
    engine::GameObject* bar = PoolManager::Spawn(GetLevelBarPoolKey());
    if (!bar) return;
    currentLevelBar_ = bar->GetHandle();
    // The badge grows with the object it follows: a rule scale of 0.5 on a target whose local x
    // scale is 2 gives 1.
    if (ILevelBar* badge = bar->GetComponent<ILevelBar>())
      if (engine::Transform* target = GetLevelBarRenderTarget())
        badge->Follow(*target, GetRenderModeLevelBar(), GetSortOderLevelBar(),
                      GetLevelBarScale() * target->LocalScale().x);
  }
  OnSpawnLevelBarFinished(naturalSpawn);
}

void Fillable::OnDespawnLevelBar() {
  if (adoptedLevelBar_) {
    // An adopted badge is only reset and forgotten, because its object belongs to the progress bar
    // and is returned with it.
    if (currentProgressbar_) adoptedLevelBar_->ResetBar();
    adoptedLevelBar_ = nullptr;
  }
  engine::GameObject* bar = currentLevelBar_.Get();
  currentLevelBar_.Reset();
  if (!bar) return;
  if (ILevelBar* badge = bar->GetComponent<ILevelBar>()) badge->ResetBar();
  // The key is asked for again, not stored as the progress bar's is, so GetLevelBarPoolKey must
  // answer as it did at the spawn.
  PoolManager::Despawn(GetLevelBarPoolKey(), *bar);
}

void Fillable::OnSpawnLevelBarFinished(bool naturalSpawn) {
  LevelDisplaySetActive(CanDisplayLevel());
  // Levels are stored from 0 and shown from 1, so domination level 0 reads as 1. A natural spawn
  // also punches the badge.
  SetLevel(GetDominationLevel() + 1, naturalSpawn);
}

void Fillable::FetchLevelBar(bool naturalSpawn) {
  // Adopts the bar's badge without despawning or spawning anything, then refreshes the display. If
  // the bar has none, the badge already held is refreshed.
  if (IProgressBar* view = ProgressBar(); view && view->OwnLevelBar()) adoptedLevelBar_ = view->OwnLevelBar();
  OnSpawnLevelBarFinished(naturalSpawn);
}

bool Fillable::LevelBarSpawnedByProgressBar() const {
  IProgressBar* view = ProgressBar();
  return view && view->OwnLevelBar();
}

void Fillable::OnSpawnModelFinished(bool naturalSpawn) {
  Unit::OnSpawnModelFinished(naturalSpawn);
  // Runs after the model is finished, since the bars prefer the targets found on it.
  SpawnBars(naturalSpawn);
}

void Fillable::SpawnBars(bool naturalSpawn) {
  const GameData::TransactionRule& rule = GameDataExtensions::Rules(GetUnitType());
  // The override lets a unit have a progress bar although its type's rule does not ask for one.
  // OnDespawnModel tests the same conditions, so the two must be changed together.
  if (rule.spawnProgressBar || OverrideUnitRuleProgressbarSpawn()) OnSpawnProgressBar(naturalSpawn);
  if (rule.displayLevel) OnSpawnLevelBar(naturalSpawn);
}

void Fillable::OnDespawnModel() {
  Unit::OnDespawnModel();
  const GameData::TransactionRule& rule = GameDataExtensions::Rules(GetUnitType());
  // The badge goes first: releasing the progress bar clears the adopted pointer, after which the
  // badge could no longer be reset here.
  if (rule.displayLevel) OnDespawnLevelBar();
  if (rule.spawnProgressBar || OverrideUnitRuleProgressbarSpawn()) OnDespawnProgressBar();
}

void Fillable::SetProgressbarActive(bool hide) {
  // The flag is passed on unchanged as the active state, so true activates the bar despite the
  // parameter's name.
  if (IProgressBar* view = ProgressBar()) view->SetBarActive(hide);
}

// ---- forwarding ----

void Fillable::SetOnClick(std::function<void()> action) {
  // Without a bar the action is dropped, not kept for a later one. The same holds for the other
  // forwarded values, so they must be set again after a respawn.
  if (IProgressBar* v = ProgressBar()) v->SetOnClick(std::move(action));
}
void Fillable::SetVisualPanel(bool active) {
  if (IProgressBar* v = ProgressBar()) v->SetVisualPanel(active);
}
void Fillable::SetProgressImage(const engine::Sprite& sprite, const engine::Sprite& extra, const std::string& amountStr) {
  if (IProgressBar* v = ProgressBar()) v->SetProgressImage(sprite, extra, amountStr);
}
void Fillable::OverrideLevelText(const std::string& text) {
  if (ILevelBar* b = LevelBar()) b->OverrideLevelText(text);
}
void Fillable::SetSideIconActive(bool active) {
  if (ILevelBar* b = LevelBar()) b->SetSideIconActive(active);
}
void Fillable::SetLevelBarImage(const engine::Sprite& sprite, const glm::vec4& color) {
  if (ILevelBar* b = LevelBar()) b->SetImage(sprite, color);
}
void Fillable::SetCapacityPromise(int value) {
  if (IProgressBar* v = ProgressBar()) v->SetCapacityPromise(value);
}
// 3 of 4 gives a fill of 0.75, and a maximum of 0 or less gives 0.
void Fillable::OnProgressChanged(int current, int max) { OnProgressChanged(FillOf(current, max)); }
void Fillable::OnProgressChangedImmediate(int current, int max) { OnProgressChangedImmediate(FillOf(current, max)); }
void Fillable::OnProgressChanged(float fill) { ApplyFill(fill, true); }
void Fillable::OnProgressChangedImmediate(float fill) { ApplyFill(fill, false); }
void Fillable::ApplyFill(float fill, bool animate) {
  IProgressBar* v = ProgressBar();
  if (!v) return;
  // The fill is not clamped here: 25 of 20 is passed on as 1.25 and takes the full colour, as does
  // anything from 1 up.
  v->SetFill(fill, animate);
  v->SetFillColor(fill >= 1.0f ? GetProgressBarFullColor() : GetProgressBarColor());
}
void Fillable::OnSetText(const std::string& labelText, const std::string& statusText, int statusMode,
                         float extraStatusPadding, float extraLabelPadding, bool tall, bool displayGlobalIcon) {
  if (IProgressBar* v = ProgressBar())
    v->SetText(labelText, statusText, statusMode, extraStatusPadding, extraLabelPadding, tall, displayGlobalIcon);
}
void Fillable::SetDetailedInfo(bool visible) {
  if (IProgressBar* v = ProgressBar()) v->SetDetailedInfo(visible);
}
void Fillable::OnZeroWidthProgressBar() {
  if (IProgressBar* v = ProgressBar()) v->ZeroWidth();
}
void Fillable::OnKillProgressBarAnimations() {
  if (IProgressBar* v = ProgressBar()) v->KillAnimations();
}
void Fillable::OnPunchScaleProgressBar(float power, float duration, int loops) {
  if (IProgressBar* v = ProgressBar()) v->PunchScale(power, duration, loops);
}
void Fillable::SetFullLabel(bool state) {
  if (IProgressBar* v = ProgressBar()) v->SetFullLabel(state);
}
void Fillable::SetTimeLabel(const std::string& text) {
  if (IProgressBar* v = ProgressBar()) v->SetTimeLabel(text);
}
void Fillable::SetPlusImage(const engine::Sprite& sprite, bool plusActive) {
  if (IProgressBar* v = ProgressBar()) v->SetPlusImage(sprite, plusActive);
}
glm::vec3 Fillable::GetPlusImagePosition() const {
  if (IProgressBar* v = ProgressBar()) return v->PlusImagePosition();
  // Without a bar this is the world origin, not the unit's place, unlike GetTopInfoPosition, which
  // falls back to the unit's position.
  return glm::vec3(0.0f);
}
void Fillable::SetBottomText(const std::string& text) {
  if (IProgressBar* v = ProgressBar()) v->SetBottomText(text);
}
void Fillable::SetProgressBarTopInfoState(bool state) {
  if (IProgressBar* v = ProgressBar()) v->SetTopInfoState(state);
}
glm::vec3 Fillable::GetTopInfoPosition() const {
  if (IProgressBar* v = ProgressBar()) return v->TopInfoPosition();
  return Position();
}
void Fillable::SetTopInfo(const std::string& text) {
  if (IProgressBar* v = ProgressBar()) v->SetTopInfo(text);
}
void Fillable::WaypointTo() {
  if (currentWaypoint) currentWaypoint->PointTo(GetTransform());
}
void Fillable::HideWaypoint() {
  if (currentWaypoint) currentWaypoint->Hide();
}
void Fillable::LevelDisplaySetActive(bool state) {
  if (ILevelBar* b = LevelBar()) b->SetDisplayActive(state);
}
void Fillable::SetLevel(int level, bool punch) {
  // The group index is read at each call, so the badge gets the unit's current group along with
  // the level.
  if (ILevelBar* b = LevelBar()) b->SetLevel(level, punch, GetGroupIndex());
}
void Fillable::PunchLevelBar(float power) {
  if (ILevelBar* b = LevelBar()) b->Punch(power);
}

// ---- a rewarded offer on the ground ----

void Fillable::StartAutoStartTimer(float seconds) {
  // A restart drops the earlier countdown, so its end cannot trigger the offer as well.
  autoStartTween_.Kill();
  OnProgressChangedImmediate(0.0f);
  const engine::Handle<Fillable> self(this);
  autoStartTween_ = GetScene()
                        .Tweens()
                        .Value<float>(0.0f, 1.0f, seconds,
                                      [self](float fill) {
                                        // Written without the bar's own animation, because the
                                        // tween already moves the fill smoothly. With 5 seconds,
                                        // the bar stands at 0.4 after 2.
                                        if (Fillable* unit = self.Get()) unit->OnProgressChangedImmediate(fill);
                                      })
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                          if (Fillable* unit = self.Get()) unit->WatchAd2Unlock();
                        });
}

void Fillable::StopAutoStartTimer() {
  // Stopped before the bar is emptied, so that no later step writes a fill over the 0.
  autoStartTween_.Kill();
  OnProgressChangedImmediate(0.0f);
}
