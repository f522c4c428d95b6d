// The game as both programs assemble it: GameHost::Create on the desktop services over a data
// folder of its own, the first age loaded. Each test checks one of the systems the programs must
// create and use, through what a player meets in play.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "engine/ui/Text.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/meta/MetaGlobalPlayerData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/TextKeys.h"
#include "game/ui/UIManager.h"
#include "game/units/ICharacterLinks.h"
#include "game/units/Player.h"
#include "game/units/Resource.h"
#include "game/world/DiscoveryPoint.h"
#include "game/world/LevelManager.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/PlayFrames.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing analytics file shows up as a
// failed search for its events.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content. The stream closes on return, so the text is on disk before the next
// frame can read it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

// Members are destroyed in reverse order, so the host goes down while the clock, its data folder
// and the log capture still exist. Keep `host` declared after them.
class AssembledGame : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::ScopedLogCapture logs;
  TempFolder folder;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<GameHost> host;
  // Not owned. Boot sets it, and a test that changes worlds must look it up again, because the old
  // hero goes with the old world.
  Player* hero = nullptr;

  /// Boots the age on whatever the data folder holds.
  void Boot(int level = 1) {
    GameHost::Options options = FreshHostOptions(folder.Path());
    options.level = level;
    std::vector<std::string> errors;
    host = GameHost::Create(options, GameHost::DesktopServices, clock, errors);
    ASSERT_TRUE(host) << (errors.empty() ? "" : errors.front());
    // The predicate also stores the hero it finds. It waits for a room as well, since Base() takes
    // the first one without checking that the list has any.
    ASSERT_TRUE(FramesUntil(10.0f, [&] {
      World* world = World::THIS;
      hero = world ? dynamic_cast<Player*>(world->player.Get()) : nullptr;
      return hero && hero->IsAlive && !world->rooms.empty();
    })) << "the age loads with its hero and its base room\n"
        << logs.Text();
  }

  /// One frame of the window: the device clock moves with the game.
  void Frame() {
    // The clock moves before the scene, so whatever reads it during the frame sees the time at
    // that frame's end.
    clock->Advance(kFrame);
    host->GetScene().Frame(kFrame);
  }
  void Frames(float seconds) { PlayFor(seconds, kFrame, [&] { Frame(); }); }
  bool FramesUntil(float seconds, const std::function<bool()>& done) {
    return PlayUntil(seconds, kFrame, done, [&] { Frame(); });
  }
  // Valid only once Boot has succeeded: it needs a live world whose first room is a Room.
  Room& Base() { return *dynamic_cast<Room*>(World::THIS->rooms.front()); }
};

TEST_F(AssembledGame, RemoteValuesComeFromTheDataFolderAndFollowItsChangesWhileAnalyticsGoToItsFiles) {
  // Written before Boot, so the value is already there when the host is created.
  WriteText(folder / "remote_config.json", R"({"F_ECONOMY_MULTIPLIER_AGE_1": 2})");
  Boot();
  // What the base room asks for the next tool is what the player must carry there.
  const auto next = static_cast<std::size_t>(ICharacterLinks::Get().MaxToolTypeUnlocked());
  // The amount at a multiplier of 1 is the base for both checks: an authored 10 must make the room
  // ask 20 now and 30 after the file changes.
  const int authored = host->Data().toolDatabase.datas.at(next).Required(1.0f);
  EXPECT_FLOAT_EQ(GameManager::CurrentRoomEconomyMultiplier(), 2.0f);
  EXPECT_EQ(Base().TotalMax(), authored * 2) << "the room asks twice the authored amount";

  WriteText(folder / "remote_config.json", R"({"F_ECONOMY_MULTIPLIER_AGE_1": 3})");
  ASSERT_TRUE(FramesUntil(3.0f, [] { return GameManager::CurrentRoomEconomyMultiplier() == 3.0f; }))
      << "a changed file is read again while the game runs";
  // No frame runs between the new multiplier and this check, so the room's total must follow the
  // multiplier at once and not keep an amount computed earlier.
  EXPECT_EQ(Base().TotalMax(), authored * 3);

  Frames(3.0f);  // the queued level start leaves after its pauses
  const std::string events = ReadText(folder / "analytics.jsonl");
  EXPECT_NE(events.find("gameplay_started"), std::string::npos) << events;
  EXPECT_NE(events.find("level_started"), std::string::npos) << events;
  const std::string sessions = ReadText(folder / "game_analytics.jsonl");
  EXPECT_NE(sessions.find("session_start"), std::string::npos) << sessions;
}

// The shake is measured as the camera's offset from its follower, not as its world position, so
// the follower's own movement does not count as a jolt.
TEST_F(AssembledGame, ANodeBrokenOnScreenShakesTheCameraTheWorldIsDrawnWith) {
  Boot();
  CameraManager* cameras = CameraManager::THIS;
  ASSERT_NE(cameras, nullptr);
  ASSERT_NE(cameras->camShaker.Get(), nullptr) << "the camera is made with its shaker";
  engine::GameObject& camera = host->MainCamera();
  ASSERT_EQ(camera.Parent(), &cameras->camShaker->Owner()) << "the shaker carries the camera";

  auto* node = dynamic_cast<Resource*>(World::THIS->GetClosestDominatedResource(*hero, hero->PositionXZ()));
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(FramesUntil(2.0f, [&] { return node->IsVisibleByCullSystem(); })) << "the node is on screen";
  // Gives the rig time to come to rest before the offset that later ones are compared with is
  // taken.
  Frames(0.5f);
  const glm::vec3 rest = camera.GetTransform().Position() - cameras->camFollower->GetTransform().Position();

  // The hero's blows take the node's stock until it breaks.
  float largest = 0.0f;
  // No frame runs between blows, so the shake is still to come when sampling starts. The cap of
  // 200 ends the loop if the node never breaks, and the record is tested for null before it is
  // asked about its stock.
  for (int blow = 0; blow < 200 && node->resourceData && !node->resourceData->ConsumedAll(); ++blow) {
    node->OnGetHitByOtherUnit(*hero, 1000.0f, 1000.0f, node->Position());
  }
  ASSERT_TRUE(node->resourceData == nullptr || node->resourceData->ConsumedAll()) << "the node broke";
  // The predicate returns false on purpose: it samples the offset through the whole half second
  // and keeps the largest, and the result of the wait is not used.
  FramesUntil(0.5f, [&] {
    const glm::vec3 offset = camera.GetTransform().Position() - cameras->camFollower->GetTransform().Position();
    largest = std::max(largest, glm::length(offset - rest));
    return false;
  });
  EXPECT_GT(largest, 1e-4f) << "the break jolts the camera off its rig";
  Frames(2.0f);
  // The same 1e-4 threshold serves both ways: the jolt has to exceed it, and two seconds later the
  // offset has to be back within it.
  const glm::vec3 settled = camera.GetTransform().Position() - cameras->camFollower->GetTransform().Position();
  EXPECT_LT(glm::length(settled - rest), 1e-4f) << "and it settles back";
}

TEST_F(AssembledGame, EveryWorldLoadsTheResourceIconOfItsAge) {
  Boot(3);
  ASSERT_TRUE(FramesUntil(1.0f, [] { return LevelManager::LevelResourceIcon != nullptr; })) << logs.Text();
  EXPECT_EQ(LevelManager::LevelResourceIcon->Image(), "resource3") << "the icon the age's amounts are written with";

  LevelManager::LoadNextWorld(false);
  // Waits for the icon's name and not just for an icon, because the previous age's icon may still
  // be set in the first frames of the change.
  ASSERT_TRUE(FramesUntil(1.0f, [] {
    return LevelManager::LevelResourceIcon && LevelManager::LevelResourceIcon->Image() == "resource4";
  })) << "the next age brings its own icon";
  // The capture has run since the fixture was made, so this covers the loading of both ages.
  EXPECT_FALSE(logs.Contains("no resource sprite")) << logs.Text();
}

// An age left for the next one, as the portal will take the player: the world is torn down with
// the hero holding that age's tool, and the next one stands up without an error.
class AgeChange : public AssembledGame, public ::testing::WithParamInterface<int> {};

TEST_P(AgeChange, TheNextAgeStandsWithoutAnError) {
  const int from = GetParam();
  Boot(from);
  Frames(1.0f);
  LevelManager::LoadNextWorld(false);
  ASSERT_TRUE(FramesUntil(5.0f, [&] {
    // There may be no world for a while during the change, so the hero is looked up afresh each
    // time. The level index is compared too, since the old world would pass the other conditions.
    hero = World::THIS ? dynamic_cast<Player*>(World::THIS->player.Get()) : nullptr;
    return LevelManager::CurrentLevelIndex() == from + 1 && hero && hero->IsAlive && !World::THIS->rooms.empty();
  })) << "age " << from + 1 << " stands with its hero\n"
      << logs.Text();
  // One more second of play lets errors from the new world's first frames reach the log before it
  // is searched.
  Frames(1.0f);
  EXPECT_FALSE(logs.Contains("[error]")) << logs.Text();
}

// Range leaves out its end, so the starting ages are 1 to 4 and the last change goes from 4 to 5.
INSTANTIATE_TEST_SUITE_P(Ages, AgeChange, ::testing::Range(1, 5));

// A node the hero can break right now, on screen, with the hero's hands empty.
Resource* BreakableNode(Player& hero) {
  // Returns null when the world offers no node or the closest one is not a Resource, so callers
  // check the result before using it.
  if (auto* data = hero.PublicData()) data->current = 0;
  return dynamic_cast<Resource*>(World::THIS->GetClosestDominatedResource(hero, hero.PositionXZ()));
}

// Breaks `node` with one blow of the hero; true when it broke.
bool Break(Resource& node, Player& hero) {
  node.OnGetHitByOtherUnit(hero, 1000.0f, 1000.0f, node.Position());
  // A node that has already let go of its record counts as broken, so the null test must come
  // first.
  return !node.resourceData || node.resourceData->ConsumedAll();
}

// Compares addresses and never reads the unit, so it can be asked about a node that has already
// left the world.
bool InWorld(const Unit* unit) {
  const auto& list = World::THIS->resources;
  return std::find(list.begin(), list.end(), unit) != list.end();
}

// Breaks one node before the world is finished and one after. Each is looked for right after its
// blow, with no frame between, so the node must stay in or leave the list within the blow itself.
TEST_F(AssembledGame, NodesBrokenInAFinishedWorldAreGoneForGood) {
  Boot();
  Resource* first = BreakableNode(*hero);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Break(*first, *hero));
  EXPECT_TRUE(InWorld(first)) << "while the world is unfinished a broken node grows back";
  EXPECT_FALSE(World::THIS->IsWorldAndOutpostComplete());
  Frames(2.0f);

  // The player fills the base room through every tool of the age and completes the outposts.
  Room& base = Base();
  // Each deposit pays exactly what is still missing: with 5 of 20 filled it pays 15. The amount is
  // worked out again every round, is at least 1, and the limit of 50 turns a room that never
  // completes into a failed assertion.
  for (int deposit = 0; deposit < 50 && !base.IsComplete(); ++deposit)
    base.OnTransaction(nullptr, std::max(base.TotalMax() - base.TotalCurrent(), 1), false, false);
  ASSERT_TRUE(base.IsComplete());
  // A copy, because Discover may change the world's own list while the loop runs.
  const std::vector<DiscoveryPoint*> points = World::THIS->DiscoveryPoints;
  for (DiscoveryPoint* point : points)
    if (point->GetUnitType() == UnitType::Outpost) point->Discover();
  ASSERT_FALSE(World::THIS->outposts.empty()) << "the first age has an outpost";
  // The base room is already complete here, so the unfinished outposts alone must hold the answer
  // at false.
  EXPECT_FALSE(World::THIS->IsWorldAndOutpostComplete()) << "not while an outpost is unfinished";
  for (Unit* outpost : World::THIS->outposts) dynamic_cast<Building*>(outpost)->AutoComplete();
  Frames(2.0f);
  ASSERT_TRUE(World::THIS->IsWorldAndOutpostComplete()) << "the house answers that its rooms are full";

  Resource* second = BreakableNode(*hero);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(Break(*second, *hero));
  EXPECT_FALSE(InWorld(second)) << "in a finished world a broken node leaves it";
}

// The hero's record and the counter on screen are checked apart: the record gains the key
// immediately, while the label may change only after the icon's flight.
TEST_F(AssembledGame, AnOutpostsKeyFliesToTheCounterWhichShowsItAsItLands) {
  Boot();
  const std::vector<DiscoveryPoint*> points = World::THIS->DiscoveryPoints;
  for (DiscoveryPoint* point : points)
    if (point->GetUnitType() == UnitType::Outpost) point->Discover();
  ASSERT_FALSE(World::THIS->outposts.empty());
  Frames(0.5f);
  UIManager* ui = UIManager::THIS;
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->keyCounter.label.Get(), nullptr);
  const std::string before = ui->keyCounter.label->GetText();

  dynamic_cast<Building*>(World::THIS->outposts.front())->AutoComplete();
  // Expects exactly 1, which relies on a fresh data folder giving a hero without keys.
  EXPECT_EQ(hero->PublicData()->key, 1) << "the key is the hero's at once";
  EXPECT_EQ(ui->flights->KeysInFlight(), 1) << "and its icon is in the air";
  // One frame is played so the counter has had a chance to refresh. Without it the unchanged label
  // would prove nothing.
  Frame();
  EXPECT_EQ(ui->keyCounter.label->GetText(), before) << "the counter waits for the icon";
  ASSERT_TRUE(FramesUntil(5.0f, [&] { return ui->flights->KeysInFlight() == 0; }));
  // The flight can end late in a frame, so one more is played for the label to take the new value.
  Frame();
  EXPECT_EQ(ui->keyCounter.label->GetText(), "1");
}

TEST_F(AssembledGame, AHitOnTheHeroBurstsFragmentsWorthNothing) {
  Boot();
  ASSERT_TRUE(FramesUntil(2.0f, [&] { return hero->IsVisible(); })) << "the hero is on screen";
  // Counted before the blow, since other fragments may already be live; only the increase matters.
  const int flying = PoolManager::THIS->LiveCount(Pool::Fragment);
  const int load = hero->CurrentAmount();
  hero->OnTakeDamage(nullptr, 1.0f, 1.0f);
  // Checked before any frame runs, so the burst has to take its fragments from the pool during the
  // hit itself.
  EXPECT_GT(PoolManager::THIS->LiveCount(Pool::Fragment), flying) << "the blow shows as a burst";
  // Leaves time for the fragments to play out, so that anything they gave the hero would be in the
  // load by now.
  Frames(3.0f);
  EXPECT_EQ(hero->CurrentAmount(), load) << "the burst is worth nothing";
}

TEST_F(AssembledGame, AFirstLaunchRecordComesWithItsChestPools) {
  Boot();
  const MetaGlobalPlayerData* meta = host->Saves().SaveData->globalPlayerData.get();
  ASSERT_NE(meta, nullptr);
  ASSERT_EQ(meta->chestDatas.size(), static_cast<std::size_t>(MetaGlobalPlayerData::kChestTiers));
  // Total copies per tier, lowest tier first. A tier starts with 4 x 4 = 16. The lowest has no
  // tier below to give to and receives two, 18; a middle one gives two and receives two, 16; the
  // highest only gives, 14. The sum stays 8 x 16 = 128.
  std::vector<int> copies;
  for (const ChestData& tier : meta->chestDatas) {
    int n = 0;
    for (const ChestItemData& item : tier.itemData) n += item.count;
    copies.push_back(n);
  }
  // Four copies of each of the four kinds per tier, two of them handed down to the tier below.
  EXPECT_EQ(copies, (std::vector<int>{18, 16, 16, 16, 16, 16, 16, 14}));
  EXPECT_EQ(meta->chestDatas.front().name, LocalizationLanguage::THIS().GetText("jichu"));
  EXPECT_EQ(meta->chestDatas.back().name, LocalizationLanguage::THIS().GetText("shenzhi"));
}

// Whether `text` reached the player: drawn by a text of the scene, or (until toasts are drawn)
// the hero's toast line.
bool ToastShown(engine::Scene& scene, const engine::ScopedLogCapture& logs, const std::string& text) {
  bool drawn = false;
  scene.ForEachComponent([&](engine::Component& component) {
    // A drawn label must equal the text exactly, while the log only has to contain it after the
    // toast prefix.
    if (const auto* label = dynamic_cast<const engine::Text*>(&component); label && label->GetText() == text) drawn = true;
  });
  return drawn || logs.Contains("toast: " + text);
}

// Each case saves a good record, damages the file and starts a second host on the same folder,
// which must show the message that fits whether a backup was there.
TEST_F(AssembledGame, ADamagedSaveSetAsideIsToldToThePlayer) {
  struct Case {
    const char* name;
    bool backup;
    std::string_view key;
  };
  for (const Case& c : {Case{"with a backup", true, TextKeys::kSaveRestored},
                        Case{"without one", false, TextKeys::kSaveSetAside}}) {
    SCOPED_TRACE(c.name);
    // Each case has a folder of its own, so the backup written in the first cannot be found by the
    // second.
    TempFolder data;
    {
      // This host lives only inside the block. It must be gone before the file is damaged, or a
      // later save of its own could write a good record over the damage.
      GameHost::Options options = FreshHostOptions(data.Path());
      options.level = 1;
      std::vector<std::string> errors;
      auto first = GameHost::Create(options, GameHost::DesktopServices, clock, errors);
      ASSERT_TRUE(first);
      first->Saves().SaveAll();
      if (c.backup) {  // a changed record's next write keeps the first as the backup
        first->Saves().SaveData->globalPlayerData->metaCoins += 5;
        first->Saves().SaveAll();
      }
    }
    const std::filesystem::path player = data.Path() / "Save" / "Player.json";
    ASSERT_TRUE(std::filesystem::exists(player));
    // Checks the setup itself: a backup exists only in the case that wrote a second, changed
    // record.
    ASSERT_EQ(std::filesystem::exists(SaveManagerBase::BackupPath(player)), c.backup);
    WriteText(player, "{\"level\": [broken");

    GameHost::Options options = FreshHostOptions(data.Path());
    options.level = 1;
    std::vector<std::string> errors;
    host = GameHost::Create(options, GameHost::DesktopServices, clock, errors);
    ASSERT_TRUE(host);
    const std::string text = LocalizationLanguage::THIS().GetText(c.key);
    // Getting the key back would mean that no text was found for it, and the search below would
    // then look for the key's name.
    ASSERT_NE(text, std::string(c.key)) << "the toast has its text";
    // No frame has run on this host yet, so the message must come with play. The log capture is
    // shared by both cases, so this also shows that the text was not left there by the earlier
    // one.
    EXPECT_FALSE(ToastShown(host->GetScene(), logs, text));
    EXPECT_TRUE(FramesUntil(3.0f, [&] { return ToastShown(host->GetScene(), logs, text); })) << logs.Text();
    // The host outlives the loop body but `data` does not, so it is destroyed here while its
    // folder still exists.
    host.reset();
  }
}

}  // namespace
