#pragma once
// A unit that shows how full it is as a progress bar and its level as a level badge above it.
// Bars are pooled like models and exist only while the model does (while the unit is on screen);
// every forwarding operation does nothing when the bar it names is not there.
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasRenderMode.h"
#include "engine/ui/Sprite.h"
#include "game/world/IUnitBars.h"
#include "game/world/Unit.h"

class Fillable : public Unit {
 public:
  /// Where the bars float when the model has no target of its own (authored).
  engine::PartHandle<engine::GameObject> progressTarget;
  engine::PartHandle<engine::GameObject> levelBarTarget;
  /// The waypoint assigned to this unit; not owned.
  IUnitWaypoint* currentWaypoint = nullptr;
  /// Key under which the current progress bar was spawned.
  Pool pbPoolKey = Pool::NumberProgressbar;

  // Bar hooks (base behaviour; subclasses replace some of them).
  virtual bool ShouldSkipProgressbarSpawn() const { return false; }
  /// True forces a progress bar even when the type's rule shows none.
  virtual bool OverrideUnitRuleProgressbarSpawn() const { return false; }
  virtual engine::CanvasRenderMode GetRenderModeProgressBar() const;
  virtual engine::CanvasRenderMode GetRenderModeLevelBar() const;
  virtual float GetProgressScale() const;
  virtual float GetLevelBarScale() const;
  virtual glm::vec4 GetProgressBarColor() const;
  virtual glm::vec4 GetProgressBarFullColor() const { return GetProgressBarColor(); }
  /// Returns any bar, then spawns one unless culled or skipped.
  virtual void OnSpawnProgressBar(bool naturalSpawn);
  virtual void OnSpawnProgressBarFinished(bool naturalSpawn) { (void)naturalSpawn; SetFullLabel(false); }
  virtual void OnDespawnProgressBar();
  virtual bool ShouldSkipLevelBarSpawn() const { return false; }
  virtual bool CanDisplayLevel() const;
  virtual engine::Transform* GetLevelBarRenderTarget() const;
  virtual void OnSpawnLevelBarFinished(bool naturalSpawn);
  virtual Pool GetProgressBarPoolKey() const { return Pool::NumberProgressbar; }
  virtual Pool GetLevelBarPoolKey() const { return Pool::LevelBar; }
  virtual engine::Transform* GetProgressBarRenderTarget() const;

  void OnSpawnModelFinished(bool naturalSpawn) override;
  void OnDespawnModel() override;
  /// Spawns the bars the type's rule shows: the progress bar, then the level badge (the progress
  /// bar's own when it carries one). A unit whose bars went away while its model stayed (the hero
  /// inside a portal) calls this to get both back.
  void SpawnBars(bool naturalSpawn);

  /// Runs only when the type's rule shows levels.
  void OnSpawnLevelBar(bool naturalSpawn);
  /// Returns the level badge to its pool unless it belongs to the progress bar.
  void OnDespawnLevelBar();

  int GetSortOderProgressBar() const;
  int GetSortOderLevelBar() const;
  /// Shows or hides the bar object (`hide` true shows it, as the bars' callers expect).
  void SetProgressbarActive(bool hide);
  /// Adopts the progress bar's own level badge, if it has one, then OnSpawnLevelBarFinished.
  void FetchLevelBar(bool naturalSpawn);
  bool LevelBarSpawnedByProgressBar() const;

  IProgressBar* ProgressBar() const;
  ILevelBar* LevelBar() const;

  // Forwarding operations.
  void SetOnClick(std::function<void()> action);
  void SetVisualPanel(bool active);
  void SetProgressImage(const engine::Sprite& sprite, const engine::Sprite& extra, const std::string& amountStr);
  void OverrideLevelText(const std::string& text);
  void SetSideIconActive(bool active);
  void SetLevelBarImage(const engine::Sprite& sprite, const glm::vec4& color);
  void SetCapacityPromise(int value);
  void OnProgressChanged(int current, int max);
  void OnProgressChangedImmediate(int current, int max);
  void OnProgressChanged(float fill);
  void OnProgressChangedImmediate(float fill);
  void OnSetText(const std::string& labelText, const std::string& statusText, int statusMode, float extraStatusPadding,
                 float extraLabelPadding, bool tall, bool displayGlobalIcon);
  void SetDetailedInfo(bool visible);
  void OnZeroWidthProgressBar();
  void OnKillProgressBarAnimations();
  void OnPunchScaleProgressBar(float power, float duration, int loops);
  void SetFullLabel(bool state);
  void SetTimeLabel(const std::string& text);
  void SetPlusImage(const engine::Sprite& sprite, bool plusActive);
  glm::vec3 GetPlusImagePosition() const;
  void SetBottomText(const std::string& text);
  void SetProgressBarTopInfoState(bool state);
  glm::vec3 GetTopInfoPosition() const;
  void SetTopInfo(const std::string& text);
  void SetWayPoint(IUnitWaypoint* waypoint) { currentWaypoint = waypoint; }
  void WaypointTo();
  void HideWaypoint();
  void LevelDisplaySetActive(bool state);
  void SetLevel(int level, bool punch);
  void PunchLevelBar(float power);

  // ---- a rewarded offer on the ground (infinite nodes, collectables) ----
  /// The offer's bar fills over `seconds` while the hero stands at it; full, it asks for the video.
  void StartAutoStartTimer(float seconds);
  /// The timer stops and the bar empties.
  void StopAutoStartTimer();
  bool AutoStartTimerRunning() const { return autoStartTween_.IsActive(); }
  /// Asks for the rewarded video that unlocks the offer; a unit with no offer asks nothing.
  virtual void WatchAd2Unlock() {}

 protected:
  /// The timer stops where it is (the unit is rebound or leaves).
  void CancelAutoStartTimer() { autoStartTween_.Kill(); }

 private:
  void ApplyFill(float fill, bool animate);

  engine::Handle<engine::GameObject> currentProgressbar_;
  engine::Handle<engine::GameObject> currentLevelBar_;
  /// The badge built into the progress bar (valid while that bar is).
  ILevelBar* adoptedLevelBar_ = nullptr;
  engine::TweenHandle autoStartTween_;
};
