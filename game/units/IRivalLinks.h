#pragma once
// What the world's opponents and animals (rival evolvers, creatures, the dragon) ask of the
// systems built on top of them: missions and statistics of a kill, and the rewarded video that
// tames the dragon. Those systems publish one implementation; the defaults let a bare world
// (tests, tools, a build without ads) run: kills are only counted in the world record, and no
// video is ever shown, so a dragon left alone flies away.
#include <functional>

class IRivalLinks {
 public:
  virtual ~IRivalLinks() = default;

  // Missions and statistics.
  virtual void OnEnemyKilled() {}
  virtual void OnCreatureKilled() {}
  /// The hero killed an enemy; `killNum` is the world record's count after this kill.
  virtual void OnKillStats(int level, int killNum) { (void)level, (void)killNum; }

  // Ads.
  /// Asks for the dragon's rewarded video. `onReward` runs only when the video was watched to the
  /// end, `onClosed` when it closed either way. False when no video was shown (none loaded, ads
  /// off); then neither runs.
  virtual bool ShowDragonAd(std::function<void()> onReward, std::function<void()> onClosed) {
    (void)onReward, (void)onClosed;
    return false;
  }

  /// The published links; none uses the defaults above.
  inline static IRivalLinks* THIS = nullptr;
  static IRivalLinks& Get() {
    static IRivalLinks defaults;
    return THIS ? *THIS : defaults;
  }
};
