/*
 * Takes the game from one age to another and plays the opening cinematic. A level change first
 * moves the saved level, then LoadCurrentWorld saves and tears down the old world, fetches or
 * creates the new world's record, sets up environment and rooms, and hands the saved records to
 * the World. The cinematic takes a parallel path: a loading routine warms up its assets, then
 * binds temporary records in place of the player's save. Most steps pass over a manager that is
 * not there, so a partly booted game still loads.
 */
#include "game/world/LevelManager.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/serialization/Serializer.h"
#include "game/channel/ADTools.h"
#include "game/channel/CustomAnalytics.h"
#include "game/foundation/AssetManager.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/ParticleManager.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/guidance/AnalyticsManager.h"
#include "game/meta/MetaManager.h"
#include "game/monetization/AdManager.h"
#include "game/ui/EnvironmentCustomizer.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/RadialMaskManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/TextKeys.h"
#include "game/units/House.h"
#include "game/units/IPlayerLinks.h"
#include "game/units/Player.h"
#include "game/world/IStructureLinks.h"
#include "game/world/World.h"

namespace {

SaveManagerCore* Saves() { return Singleton<SaveManagerCore>::THIS; }

const GameData* Data() { return SSingleton<GameData>::THIS; }

// The house row of `level`, or none (logged) when the table lacks it.
const HouseDatabase::HouseData* HouseRow(int level) {
  // Levels count from 1 and rows from 0, so level 1 reads row 0. The test for level below 1 comes
  // before the cast to an unsigned type, which would turn a negative level into a huge index.
  const GameData* data = Data();
  if (!data || level < 1 || static_cast<std::size_t>(level) > data->houseDatabase.datas.size()) {
    engine::Log::Error("LevelManager: the house table has no row for level ", level);
    return nullptr;
  }
  return &data->houseDatabase.datas[static_cast<std::size_t>(level - 1)];
}

template <class T>
std::shared_ptr<T> CopyOf(const T& authored) {
  // Callers get a record of their own, never null: when cloning fails, a default-constructed one
  // stands in and the error is logged.
  if (auto copy = engine::serialization::DeepClone(authored)) return std::make_shared<T>(std::move(*copy));
  engine::Log::Error("LevelManager: an authored record could not be copied");
  return std::make_shared<T>();
}

}  // namespace

void LevelManager::Awake() {
  // Links published earlier by someone else are kept. OnDestroy compares addresses for the same
  // reason, withdrawing only this manager's own links.
  if (!IWorldLinks::THIS) IWorldLinks::THIS = &links_;
}

void LevelManager::OnDestroy() {
  if (IWorldLinks::THIS == &links_) IWorldLinks::THIS = nullptr;
}

bool LevelManager::Links::IsHouseTotalComplete() const {
  const World* world = World::THIS;
  // A missing world, an empty house slot or a unit that is not a House all count as not complete.
  const auto* house = world ? dynamic_cast<const House*>(world->House.Get()) : nullptr;
  return house && house->IsTotalComplete();
}

// The base class's answer is narrowed by the last playable level: standing on that level there is
// no next one, even if the base class still finds one.
bool LevelManager::Links::HasNextLevel() const {
  return LevelManagerBase::HasNextLevel() && Save().level < kLastPlayableLevel;
}

void LevelManager::Links::OnNoMoreLevels() {
  engine::Log::Info("LevelManager: level ", Save().level, " is the last age that can be played");
  IPlayerLinks::Get().Toast(LocalizationLanguage::THIS().GetText(TextKeys::kNoMoreAges));
}

void LevelManager::PrepareEnvironment(const LevelData& levelData) {
  if (RadialMaskManager* masks = RadialMaskManager::THIS) masks->Clear();
  if (CameraManager* camera = CameraManager::THIS) camera->OnLeveLoad();
  if (UIManager* ui = UIManager::THIS) ui->OnPreLevelLoad();
  if (EnvironmentCustomizer* environment = EnvironmentCustomizer::THIS) environment->SetUp(levelData.visualData);
}

// Loads whatever age Save().level names, so callers change the level first. `autoComplete` only
// reaches SetUpRooms, where it brings tools and earlier rooms up to the level.
void LevelManager::LoadCurrentWorld(bool saveTheCurrentProgress, bool autoComplete) {
  SaveData& save = Save();
  const int level = save.level;
  engine::Log::Debug("LevelManager: loading the world of level ", level);
  CinematicLevel = false;
  SaveManagerCore* saves = Saves();
  // The old world's file is written before anything of it is torn down.
  if (saveTheCurrentProgress && saves) saves->SaveAll();
  World* world = World::THIS;
  if (world) world->DespawnAllUnits();
  // The hero stays, but what it holds from the pools goes back before the old world's pools are
  // let go (the opening scene's saber, the next age's tool hidden in its hand); binding the hero
  // spawns them again.
  if (Unit* hero = world ? world->player.Get() : nullptr) {
    hero->OnDespawnModel();
    if (auto* player = dynamic_cast<Player*>(hero)) player->DespawnPortalTool();
  }
  PoolManager::CleanNonPersistents();
  if (AssetManager* assets = AssetManager::THIS) assets->CleanUp();

  // World indices start at 0, so level 3 uses world 2. This has to follow the save above, because
  // fetching the new record replaces the one the save manager holds.
  currentWorldSaveData = GetWorldSaveData(level - 1);
  Cache(level);
  LoadLevelResourceIcon();
  const LevelData& levelData = CurrentLevelData();
  PrepareEnvironment(levelData);

  // Later ages exist for their look only (maps, the time clock): nothing is bound there.
  if (level > kLastPlayableLevel) {
    engine::Log::Info("LevelManager: level ", level, " shows its environment only");
    return;
  }

  // Runs before the buffs are calculated and the world is bound: it creates missing house data and
  // adds the new age's room, so SetHouseData below receives a complete record.
  SetUpRooms(save, level, levelData, autoComplete);
  IStructureLinks::Get().SetLevelPanel(0.0f, false, true);
  if (MetaManager* meta = MetaManager::THIS) meta->CalculateAllBuffValues(save);

  if (world) {
    world->SetSavedData(currentWorldSaveData->worldData);
    world->SetHouseData(save.houseData);
    world->SetPlayerData(save.playerData);
  }
  if (CameraManager* camera = CameraManager::THIS) camera->OnLeveLoadFinished();
  IStructureLinks::Get().UpdateLevelInfoFillImmediate();
  if (AdManager* ads = AdManager::THIS) ads->CleanByLevelLoad();
  if (AnalyticsManager* analytics = AnalyticsManager::THIS) analytics->LevelStarted(level);
  if (AudioManager* audio = AudioManager::THIS) {
    // The warm-up may finish after the audio manager is gone, so the callback holds a handle and
    // checks it instead of keeping the raw pointer.
    const engine::Handle<AudioManager> handle(audio);
    audio->WarmUpCurrentBackgroundMusic([handle] {
      if (AudioManager* ready = handle.Get()) ready->PlayCurrentBackgroundTrack();
    });
  }
  engine::Log::Info("LevelManager: world of level ", level, " loaded");
}

void LevelManager::LoadNextWorld(bool autoComplete) {
  // The level moves before the load because LoadCurrentWorld reads it from the save to choose
  // world, tools and rooms.
  const int level = LevelUp();
  Save().evloverCount = 1;
  CustomAnalytics::Weapon_Stats(level, 1);
  LoadCurrentWorld(true, autoComplete);
}

void LevelManager::LoadPreviousWorld(bool autoComplete) {
  LevelDown();
  LoadCurrentWorld(true, autoComplete);
}

// Returns the saved world, or a new one built from the authored units of the current level.
// `worldIndex` must therefore be the current level minus 1, or the new record would pair one
// world's ID with another's units.
std::shared_ptr<WorldSaveData> LevelManager::GetWorldSaveData(int worldIndex) {
  SaveManagerCore* saves = Saves();
  if (saves) {
    saves->LoadWorld(worldIndex);
    if (saves->WorldSaveData) return saves->WorldSaveData;
  }
  auto fresh = std::make_shared<WorldSaveData>();
  fresh->saveID = worldIndex;
  // The authored units are never mutated: the world plays on a copy of them.
  fresh->worldData = CopyOf(CurrentLevelData().worldShallowData);
  // The save manager and the caller share this one record, so what happens in the new world
  // reaches the object that gets saved.
  if (saves) saves->WorldSaveData = fresh;
  return fresh;
}

// Without a row for the level, the tool range of the previously loaded world stays in force.
void LevelManager::Cache(int houseLevel) {
  if (const HouseDatabase::HouseData* row = HouseRow(houseLevel)) {
    MinToolOfWorld = row->minToolType;
    MaxToolOfWorld = row->maxToolType;
  }
}

void LevelManager::LoadLevelResourceIcon() {
  AssetManager* assets = AssetManager::THIS;
  if (!assets) return;
  // The sprite may arrive later; until then the previous age's icon remains. The request index
  // starts at 0, so level 3 asks for sprite 2.
  assets->RequestResourceSprite(Save().level - 1, [](std::shared_ptr<const engine::SpriteAsset> sprite) {
    LevelResourceIcon = std::move(sprite);
  });
}

// Brings the house's room list in line with the level. Repeating it for the same level adds
// nothing once the list has reached that length.
void LevelManager::SetUpRooms(SaveData& saveData, int levelIndex, const LevelData& levelData, bool autoComplete) {
  if (!saveData.houseData) saveData.houseData = std::make_shared<HouseData>();
  auto& rooms = saveData.houseData->roomDatas;
  // Earlier rooms are re-placed for this world's layout. The content check keeps the list no
  // longer than the rooms before this world; a save missing rooms only skips the extra entries.
  const std::size_t legacy = std::min(levelData.legacyRoomDatas.size(), rooms.size());
  if (legacy < levelData.legacyRoomDatas.size())
    engine::Log::Warning("LevelManager: level ", levelIndex, " re-places ", levelData.legacyRoomDatas.size(),
                         " rooms but the house has ", rooms.size());
  for (std::size_t i = 0; i < legacy; ++i) {
    if (rooms[i]) rooms[i]->position = levelData.legacyRoomDatas[i].newPosition;
  }

  // At most one room is added per call: entering level 3 with two rooms appends the third, while
  // reloading level 3 with three rooms appends none and leaves the hero's position alone.
  if (static_cast<int>(rooms.size()) < levelIndex) {
    rooms.push_back(CopyOf(levelData.roomData));
    SetPlayerDefaultPosition();
  }

  // From here on, progress the player may have skipped is filled in; an ordinary load keeps tools
  // and rooms as saved.
  if (!autoComplete) return;
  if (saveData.playerData) {
    if (const HouseDatabase::HouseData* row = HouseRow(levelIndex)) saveData.playerData->maxTool = row->minToolType;
  }
  if (levelIndex > 1) {
    if (const HouseDatabase::HouseData* previous = HouseRow(levelIndex - 1)) {
      HouseData& house = *saveData.houseData;
      // Taking the larger value means a house that has already unlocked a higher tool never loses
      // it.
      house.maxToolTypeUnlocked = std::max(house.maxToolTypeUnlocked, previous->maxToolType);
    }
  }
  // The last room is left out, since it is the one still to be worked on. Writing the bound as i +
  // 1 also keeps an empty list from wrapping around to a huge count.
  for (std::size_t i = 0; i + 1 < rooms.size(); ++i) {
    RoomData* room = rooms[i].get();
    if (!room) continue;
    const int type = static_cast<int>(room->roomType);
    // At level 5, room types with values 0 to 2 only get their amount, type 3 is also marked
    // discovered, and types from 4 up stay untouched.
    if (type < levelIndex - 2) {
      room->current = 1000;
    } else if (type < levelIndex - 1) {
      room->current = 1000;
      room->discovered = true;
    }
  }
}

void LevelManager::SetPlayerDefaultPosition() {
  SaveData& save = Save();
  if (!save.houseData || !save.playerData || save.houseData->roomDatas.empty()) return;
  const auto& rooms = save.houseData->roomDatas;
  const std::size_t n = rooms.size();
  // Picks the room before the newest: with three rooms that is index 1, and with a single room
  // index 0. SetUpRooms calls this after appending, so the hero starts beside the room it comes
  // from.
  const RoomData* room = rooms[n == 1 ? 0 : n - 2].get();
  if (!room) return;
  save.playerData->position = room->position + glm::vec3(0.0f, 0.0f, kDefaultPositionOffsetZ);
}

// ---- opening cinematic ----

void LevelManager::LoadCinematicLevel() {
  // Being static, this has to find the live manager itself; the handle made from it below lets a
  // late loading screen arrive harmlessly after the manager is destroyed.
  auto* self = dynamic_cast<LevelManager*>(Singleton<LevelManagerBase>::THIS);
  AssetManager* assets = AssetManager::THIS;
  const GameData* data = Data();
  if (!self || !data) {
    engine::Log::Error("LevelManager: the cinematic needs the booted level manager and game data");
    return;
  }
  const engine::Handle<LevelManager> handle(self);
  auto start = [handle](engine::GameObject* screen) {
    if (LevelManager* manager = handle.Get()) manager->StartRoutine(manager->LoadingSequence(screen));
  };
  if (!assets) {
    start(nullptr);
    return;
  }
  assets->RequestLoadingScreen([start](engine::GameObject* screen) {
    if (!screen) engine::Log::Warning("LevelManager: no loading screen; the cinematic loads without one");
    start(screen);
  });
}

// The screen is passed as a handle by value because the routine outlives its caller and the screen
// can be destroyed during any wait.
engine::Routine LevelManager::LoadingSequence(engine::Handle<engine::GameObject> screenObject) {
  struct Step {
    float seconds;
    void (*warmUp)(std::function<void()> done);
  };
  // Each step's seconds are both its minimum time and its share of the bar. They add up to 6, so
  // the fourth step moves the bar from 1.5 / 6 = 0.25 to 3 / 6 = 0.5.
  static const Step kSteps[] = {
      {0.5f,
       [](std::function<void()> done) {
         ParticleManager::WarmUp(Particle::EnergyExplosionRed);
         done();
       }},
      {0.6f,
       [](std::function<void()> done) {
         ParticleManager::WarmUp(Particle::EnergyExplosionGreen);
         done();
       }},
      {0.4f,
       [](std::function<void()> done) {
         if (AudioManager* audio = AudioManager::THIS) audio->WarmUpSaberBackgroundMusic(std::move(done));
         else done();
       }},
      {1.5f,
       [](std::function<void()> done) {
         // Without its template the opening sequence cannot play: nothing to warm up, and the
         // launch goes on to the first age once the screen has filled.
         if (!PoolManager::CanProduce(Pool::KidnapSequence)) return done();
         PoolManager::WarmUp(Pool::KidnapSequence, std::move(done));
       }},
      {1.5f, [](std::function<void()> done) { PoolManager::WarmUp(Pool::Laser, std::move(done)); }},
      {1.0f, [](std::function<void()> done) { PoolManager::WarmUp(Pool::ToolSaber, std::move(done)); }},
      {0.5f, [](std::function<void()> done) { PoolManager::WarmUp(Pool::Gun1, std::move(done)); }},
  };
  // Looks the screen up afresh on each call; a pointer kept across a wait could dangle.
  const auto screen = [screenObject]() -> LoadingScreen* {
    engine::GameObject* shown = screenObject.Get();
    return shown ? shown->GetComponent<LoadingScreen>() : nullptr;
  };
  float total = 0.0f;
  for (const Step& step : kSteps) total += step.seconds;
  // One saying for the whole load (a new one every step could not be read), and one bar that
  // each step moves on by its share.
  if (LoadingScreen* shown = screen()) shown->ShowSaying();
  float filled = 0.0f;
  for (const Step& step : kSteps) {
    // Shared with the callbacks, which may arrive after this routine is gone.
    auto loading = std::make_shared<bool>(true);
    auto animating = std::make_shared<bool>(true);
    step.warmUp([loading] { *loading = false; });
    if (LoadingScreen* shown = screen()) {
      shown->AnimateFill(filled / total, (filled + step.seconds) / total, step.seconds, [animating] { *animating = false; });
    } else {
      // With no screen to animate, the step still takes its time, in real seconds so that the
      // game's time scale does not matter.
      co_await engine::RealSeconds{step.seconds};
      *animating = false;
    }
    filled += step.seconds;
    // Counts towards kWarmUpLimit, which bounds only the wait for the warm-up. A step ends when
    // its animation is done or its screen is gone, and its warm-up has finished or used up the
    // limit.
    float waited = 0.0f;
    // A screen destroyed meanwhile never reports its animation: only the warm-up is waited for.
    while ((*animating && screen()) || (*loading && waited < kWarmUpLimit)) {
      co_await engine::NextFrame{};
      // Unscaled time keeps the limit running even while the game's time scale is zero.
      waited += GetScene().GetTime().UnscaledDeltaTime();
    }
    if (*loading) engine::Log::Warning("LevelManager: a cinematic warm-up did not finish; loading goes on");
  }
  ADTools::DelayOpenPlaqueAD("game_in", 0.0f, {});
  if (engine::GameObject* shown = screenObject.Get()) {
    if (AssetManager* assets = AssetManager::THIS) assets->RefundLoadingScreen(*shown);
  }
  if (!PoolManager::CanProduce(Pool::KidnapSequence)) {
    // Until the opening sequence is built, a first launch goes on to the first age, and counts as
    // past the opening (it is not reported as a cinematic seen).
    engine::Log::Info("LevelManager: the opening sequence is not built yet; the first launch goes on to the first age");
    GameManager::SetVersionKeyBool(GameManager::CinematicVersionKey(), true);
    // Nothing is saved first, as no world has been played yet, and rooms and tools are not filled
    // in.
    LoadCurrentWorld(false, false);
    co_return;
  }
  if (const GameData* data = Data()) LoadCinematicWorld(data->saberLevelData);
}

// Binds the opening's world without touching the player's progress: units and hero data are copies
// of authored records and the house is an empty one, none of them stored in the save.
void LevelManager::LoadCinematicWorld(const LevelData& levelData) {
  // Stays set until LoadCurrentWorld clears it on entering a regular age.
  CinematicLevel = true;
  PrepareEnvironment(levelData);
  World* world = World::THIS;
  if (world) {
    PoolManager::SpawnAsync(Pool::KidnapSequence, nullptr, [](engine::GameObject* sequence) {
      if (sequence) sequence->SetActive(true);
    });
    world->SetSavedData(CopyOf(levelData.worldShallowData));
    world->SetHouseData(std::make_shared<HouseData>());
    const GameData* data = Data();
    world->SetPlayerData(data ? CopyOf(data->saberPlayerData) : std::make_shared<PlayerData>());
  }
  // Both ends are equal, so the saber is the only tool in range. The next LoadCurrentWorld puts
  // the age's own range back through Cache.
  MinToolOfWorld = ToolType::ToolSaber;
  MaxToolOfWorld = ToolType::ToolSaber;
  if (CameraManager* camera = CameraManager::THIS) camera->OnLeveLoadFinished();
  IStructureLinks::Get().SetLevelPanel(0.0f, false, true);
  if (AudioManager* audio = AudioManager::THIS) audio->PlayCurrentBackgroundTrack();
  engine::Log::Info("LevelManager: opening cinematic loaded");
}
