#pragma once
// Builds worlds inside the one scene: the playable world of the saved level (a world switch tears
// the live units down and rebuilds them from records), or the one-off world of the opening
// cinematic behind a loading screen. All operations are static; the instance only hosts the
// cinematic's loading routine and publishes the world's links (tool range, level switching).
#include <memory>

#include "engine/Routine.h"
#include "engine/pool/SpriteAsset.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/foundation/WorldSaveData.h"
#include "game/units/ToolType.h"
#include "game/world/IWorldLinks.h"

struct LevelData;
struct SaveData;

class LevelManager : public LevelManagerBase {
 public:
  /// Levels above this one show only their environment: no rooms, units, house or hero.
  static constexpr int kLastPlayableLevel = 5;
  /// The hero's default spot, relative to the room it starts beside.
  static constexpr float kDefaultPositionOffsetZ = -4.75f;
  /// A cinematic loading step never waits longer than this for its warm-up (real seconds): an
  /// asset that never arrives must not leave the player on the loading screen.
  static constexpr float kWarmUpLimit = 10.0f;

  /// True from the moment the cinematic world is built until a playable world is loaded.
  inline static bool CinematicLevel = false;
  /// The record of the loaded world.
  inline static std::shared_ptr<WorldSaveData> currentWorldSaveData;
  /// The current age's resource sprite (flying resources, offers); none until it arrives.
  inline static std::shared_ptr<const engine::SpriteAsset> LevelResourceIcon;
  /// The range of tools that belong to the current world (the house's).
  inline static ToolType MinToolOfWorld = ToolType::Tool1;
  inline static ToolType MaxToolOfWorld = ToolType::Tool1;

  /// Builds the world of the saved level; `saveTheCurrentProgress` first writes every file, the
  /// old world's under its own index (a world switch).
  static void LoadCurrentWorld(bool saveTheCurrentProgress, bool autoComplete);
  /// One level up (the new world starts with one evolution), then LoadCurrentWorld(true, ...).
  static void LoadNextWorld(bool autoComplete);
  static void LoadPreviousWorld(bool autoComplete);
  /// The saved record of world `worldIndex`, or a fresh copy of the level's authored units (made
  /// the save manager's current world record) when there is no usable file.
  static std::shared_ptr<WorldSaveData> GetWorldSaveData(int worldIndex);
  /// The tool range of the house row `houseLevel`. A row the table lacks is logged and leaves the
  /// range as it was.
  static void Cache(int houseLevel);
  /// Requests the current age's resource sprite into LevelResourceIcon.
  static void LoadLevelResourceIcon();
  /// Brings the house's room records up to date for the world `levelIndex`: earlier rooms take the
  /// world's legacy positions, a world entered for the first time appends its room (and places
  /// the hero beside the rooms), and `autoComplete` fills the earlier rooms.
  static void SetUpRooms(SaveData& saveData, int levelIndex, const LevelData& levelData, bool autoComplete);
  /// The hero's saved position: 4.75 toward −z from the room of the world before the newest one
  /// (the first room while there is only one).
  static void SetPlayerDefaultPosition();

  /// Shows the loading screen and warms up the cinematic's effects, music and pools, then builds
  /// the cinematic world from the authored cinematic level.
  static void LoadCinematicLevel();
  /// Builds the cinematic world from `levelData`; none of its records is attached to the files.
  static void LoadCinematicWorld(const LevelData& levelData);

  /// The links the world, characters and structures read (published while this manager lives,
  /// unless another implementation was published first).
  class Links : public IWorldLinks {
   public:
    ToolType MinToolOfWorld() const override { return LevelManager::MinToolOfWorld; }
    ToolType MaxToolOfWorld() const override { return LevelManager::MaxToolOfWorld; }
    /// The world house's answer; no house, not complete.
    bool IsHouseTotalComplete() const override;
    /// A next level that can be played: the ages after the last playable one show only their
    /// look, so the last playable age's portal does not lead there.
    bool HasNextLevel() const override;
    /// Tells the player the next age is not there yet.
    void OnNoMoreLevels() override;
    bool HasPreviousLevel() const override { return LevelManagerBase::HasPreviousLevel(); }
    void LoadNextWorld(bool autoComplete) override { LevelManager::LoadNextWorld(autoComplete); }
    void LoadPreviousWorld(bool autoComplete) override { LevelManager::LoadPreviousWorld(autoComplete); }
    void SetPlayerDefaultPosition() override { LevelManager::SetPlayerDefaultPosition(); }
  };

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadingSequence(engine::Handle<engine::GameObject> screen);
  /// Everything shared by a playable and a cinematic load before units are bound.
  static void PrepareEnvironment(const LevelData& levelData);

  Links links_;
};
