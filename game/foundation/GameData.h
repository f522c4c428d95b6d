#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/CanvasRenderMode.h"
#include "game/foundation/BarrackDatabase.h"
#include "game/foundation/CollectableDatabase.h"
#include "game/foundation/CreatureDatabase.h"
#include "game/foundation/EffigyDatabase.h"
#include "game/foundation/EnemyDatabase.h"
#include "game/foundation/EngineEnumNames.h"
#include "game/foundation/FarmDatabase.h"
#include "game/foundation/HouseDatabase.h"
#include "game/foundation/LevelData.h"
#include "game/foundation/OutpostDatabase.h"
#include "game/foundation/PickableDatabase.h"
#include "game/foundation/Pool.h"
#include "game/foundation/ResourceDatabase.h"
#include "game/foundation/RoomDatabase.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/ToolDatabase.h"
#include "game/foundation/VisualData.h"
#include "game/units/PlayerData.h"
#include "game/world/DeploySettings.h"
#include "game/world/InteractionType.h"
#include "game/world/UnitBool.h"
#include "game/world/UnitType.h"
#include "game/world/UpgradeType.h"

struct GameDataLoad;

// Everything the designers tune, read once from content/ at start-up and never changed while the
// game runs: per-type rules, one database per unit family, the worlds, the shared look.
// Records that the game mutates (the first-launch save, the world templates, the cinematic hero)
// are always deep-copied (DeepClone) before use, so the authored templates never change.
class GameData {
 public:
  // What every unit of one type may do and how its bars look; row `Unit.Type`.
  struct TransactionRule {
    /// Receivers this type may send resources to.
    std::vector<UnitType> canDoTransactionWith{};
    /// Colour group of the type's level bar.
    int groupIndex{0};
    bool spawnProgressBar{false};
    bool displayLevel{false};
    engine::CanvasRenderMode renderMode{engine::CanvasRenderMode::WorldSpace};
    engine::CanvasRenderMode renderModeLevelBar{engine::CanvasRenderMode::WorldSpace};
    int sortOder{0};
    int sortOderLevelBar{0};
    float progressScale{0.006f};
    /// Multiplied by the target's x scale.
    float levelBarScale{0.005f};
    /// Height above the unit where the onboarding waypoint points.
    float onboardUp{1.0f};
    /// Height of the required-tool display.
    float requiredUp{1.0f};
    bool displayRequirement{false};
    /// Prefix of the hit label.
    std::string onHitByPlayerPrefix{};
    /// Sprite asset key of the "plus" image; empty for none.
    std::string buildingIcon{};
    bool displayResourceIcon{false};
    bool topArrow{false};
    /// Seconds of health regeneration.
    float healDuration{5.0f};
    bool permaHealth{false};
    /// Camera field-of-view change while interacting with this type.
    float fov{0.0f};
    /// Domination compares with equality instead of "at least".
    bool equalDomination{false};

    template <class V>
    void Fields(V& v) {
      v("canDoTransactionWith", canDoTransactionWith);
      v("groupIndex", groupIndex);
      v("spawnProgressBar", spawnProgressBar);
      v("displayLevel", displayLevel);
      v("renderMode", renderMode);
      v("renderModeLevelBar", renderModeLevelBar);
      v("sortOder", sortOder);
      v("sortOderLevelBar", sortOderLevelBar);
      v("progressScale", progressScale);
      v("levelBarScale", levelBarScale);
      v("onboardUp", onboardUp);
      v("requiredUp", requiredUp);
      v("displayRequirement", displayRequirement);
      v("onHitByPlayerPrefix", onHitByPlayerPrefix);
      v("buildingIcon", buildingIcon);
      v("displayResourceIcon", displayResourceIcon);
      v("topArrow", topArrow);
      v("healDuration", healDuration);
      v("permaHealth", permaHealth);
      v("fov", fov);
      v("equalDomination", equalDomination);
    }
  };

  // Authored limits of one upgrade kind (kept for the designers; no logic reads them).
  struct PerUpgradeData {
    int hardLimit{12};
    std::vector<int> costs{};
    int worldBlock{0};
    int availableAtLevel{0};

    template <class V>
    void Fields(V& v) {
      v("hardLimit", hardLimit);
      v("costs", costs);
      v("worldBlock", worldBlock);
      v("availableAtLevel", availableAtLevel);
    }
  };

  /// The player record copied on first launch.
  SaveData defaultSaveData{};
  /// Indexed by the `UnitType` value.
  std::vector<TransactionRule> unitRules{};
  /// Indexed by level index − 1.
  std::vector<LevelData> levels{};
  VisualData gameVisualData{};
  ToolDatabase toolDatabase{};
  ResourceDatabase resourceDatabase{};
  PickableDatabase pickableDatabase{};
  /// Indexed by level index − 1.
  HouseDatabase houseDatabase{};
  FarmDatabase farmDatabase{};
  BarrackDatabase barrackDatabase{};
  RoomDatabase roomDatabase{};
  OutpostDatabase outpostDatabase{};
  EffigyDatabase effigyDatabase{};
  /// Indexed by the enemy's `ToolType` value.
  EnemyDatabase enemyDatabase{};
  CollectableDatabase collectableDatabase{};
  CreatureDatabase creatureDatabase{};
  std::map<UpgradeType, PerUpgradeData> upgradableLimits{};
  /// Motion of the hero towards a unit of each type.
  std::map<UnitType, InteractionType> playerToolType2InteractionTypeDic{};
  /// Motion of rival evolvers towards a unit of each type.
  std::map<UnitType, InteractionType> enemyToolType2InteractionTypeDic{};
  /// Motion of workers towards a unit of each type.
  std::map<UnitType, InteractionType> minionToolType2InteractionTypeDic{};
  std::map<UnitType, UnitBool> fightStartSyncSettings{};
  std::map<UnitType, InteractionType> dispatchAnimationSettings{};
  DeploySettings deploySettings{};
  /// The hero of the opening cinematic.
  PlayerData saberPlayerData{};
  /// The level of the opening cinematic.
  LevelData saberLevelData{};
  /// Meta item definitions; null until content supplies them.
  nlohmann::json metaItemDatabase{};

  /// Shown file of each field read from its own file ("content/data/ToolDatabase.json"), so
  /// later checks can name where a value came from.
  std::map<std::string, std::string> sources{};

  // A saved-record template as authored, kept so that checks can name the key path of a value.
  struct AuthoredRecord {
    std::string file;
    std::string path;
    nlohmann::json value;
  };
  /// The authored form of every saved-record template read.
  std::vector<AuthoredRecord> authoredRecords{};

  /// Publishes `gameVisualData` as `SSingleton<VisualData>::THIS`. Called once at start-up.
  void Init();

  /// `levels[min(index − 1, count − 1)]`: a level past the last reads the last one; an index
  /// below 1 is the caller's fault (logged, reads the first).
  const LevelData& GetLevel(int index) const;

  /// Fills `dictionary` with each member of `T` and the pool key of the same name (names
  /// compared ignoring case); members without a pool of their name are left out.
  template <NamedEnum T>
  static void Cache(std::map<T, Pool>& dictionary) {
    dictionary.clear();
    for (int i = 0; i < EnumCount<T>(); ++i) {
      const T member = static_cast<T>(i);
      if (auto pool = PoolFromName(EnumName(member))) dictionary.emplace(member, *pool);
    }
  }

  /// Reads the content folder (its GameData.json and the files it names) and checks that every
  /// table covers the keys the content uses. On any error `data` is null and `errors` lists each
  /// problem as "<file>: <key path>: <what is wrong>"; the game must not start then.
  static GameDataLoad LoadFrom(const std::filesystem::path& contentDir);

  /// The content folder of this build (AGEFORGE_CONTENT_DIR).
  static std::filesystem::path DefaultContentDir();
};

// Result of `GameData::LoadFrom`.
struct GameDataLoad {
  std::unique_ptr<GameData> data;
  std::vector<std::string> errors;
  bool Ok() const { return data != nullptr && errors.empty(); }
};
