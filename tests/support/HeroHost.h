#pragma once
// The game booted as the programs boot it, with its hero steered through a scripted joystick the
// way a finger would steer it, and frames played on a manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "game/foundation/GameHost.h"
#include "game/units/HeroJoystick.h"
#include "game/units/Player.h"
#include "game/world/World.h"
#include "support/PlayFrames.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestServices.h"

/// A stick held and let go as a finger would.
class ScriptedStick : public HeroJoystick {
 public:
  void Hold(glm::vec2 direction) {
    held_ = true;
    direction_ = direction;
  }
  void Release() { held_ = false; }
  bool Active() const override { return held_; }
  glm::vec2 Direction() const override { return held_ ? direction_ : glm::vec2(0.0f); }

 private:
  bool held_ = false;
  glm::vec2 direction_{0.0f};
};

inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// Boots a host and plays it frame by frame. The hero is the world's, read again at every call
/// (a world load binds it anew).
class HeroHost {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  TempFolder folder;
  /// The device clock of every host booted here: it moves only when a test moves it, and a host
  /// booted again on the same folder reads the time the last one left.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<GameHost> host;
  ScriptedStick* stick = nullptr;

  /// Boots over `options` (their data folder is this host's own); false with the first error.
  bool Boot(GameHost::Options options, std::string& error) {
    options.dataDir = folder.Path();
    std::vector<std::string> errors;
    host = GameHost::Create(options, TestServices::Make().services, clock, errors);
    if (!host) {
      error = errors.empty() ? "the host did not boot" : errors.front();
      return false;
    }
    // Frames here come far faster than real time: a load finishes at its frame, as in the
    // headless game, however long its worker thread takes on this machine.
    if (auto* loader = host->GetScene().GetSystem<engine::AssetLoader>()) loader->SetWaitForWorkers(true);
    return true;
  }
  GameHost::Options Options() { return FreshHostOptions(folder.Path()); }
  /// Boots over `options` and plays until the world's hero is alive in a loaded world (the
  /// opening scene has no rooms); false with the reason.
  bool BootIntoWorld(GameHost::Options options, std::string& error, float seconds = 10.0f) {
    stick = nullptr;
    if (!Boot(std::move(options), error)) return false;
    if (FramesUntil(seconds, [] { return Hero() && Hero()->IsAlive && Hero()->PublicData(); })) return true;
    error = "no living hero after " + std::to_string(seconds) + " s";
    return false;
  }
  /// A new player's first age, its hero alive and its rooms made; false with the reason.
  bool BootIntoFirstAge(std::string& error) {
    GameHost::Options options = Options();
    options.level = 1;
    if (!BootIntoWorld(options, error)) return false;
    if (!World::THIS->rooms.empty()) return true;
    error = "the first age has no room";
    return false;
  }

  static Player* Hero() { return World::Hero(); }
  /// Units of `type` in the current world (pooled ones have left its list).
  static int CountOf(UnitType type) {
    int n = 0;
    for (const Unit* unit : World::THIS->Units) n += unit->GetUnitType() == type ? 1 : 0;
    return n;
  }
  /// `record` is still among the current world's saved records.
  static bool Recorded(const UnitData* record) {
    for (const auto& r : World::THIS->SavedData()->unitDatas)
      if (r.get() == record) return true;
    return false;
  }
  /// Puts the scripted stick in the hero's hand (the window's stick stays on the object).
  void TakeStick() {
    Player* hero = Hero();
    if (!hero) return;
    if (!stick) stick = &hero->Owner().AddComponent<ScriptedStick>();
    hero->joystick = *stick;
  }

  void Frames(float seconds) { PlayFor(seconds, kFrame, [&] { host->GetScene().Frame(kFrame); }); }
  /// Plays frames until `done` holds; false when `seconds` of play pass first.
  bool FramesUntil(float seconds, const std::function<bool()>& done) {
    return PlayUntil(seconds, kFrame, done, [&] { host->GetScene().Frame(kFrame); });
  }
  /// Holds the stick toward `target` until `arrived` holds, then lets go; false when `seconds` of
  /// play pass first.
  bool WalkUntil(const glm::vec3& target, const std::function<bool()>& arrived, float seconds) {
    const bool done = FramesUntil(seconds, [&] {
      if (arrived()) return true;
      Player* hero = Hero();
      if (!hero) return false;
      const glm::vec3 at = hero->Position();
      const glm::vec2 toward(target.x - at.x, target.z - at.z);
      if (glm::length(toward) > 1e-3f)
        stick->Hold(glm::normalize(toward));
      else
        stick->Release();
      return false;
    });
    if (stick) stick->Release();
    return done;
  }
};
