/*
 * Exercises AssetManager's requests for sprites and particles, and the small enumerable pool built
 * on the same references. The fixture registers four sprite producers and one template, gives the
 * manager lists of references to them and publishes it as AssetManager::THIS. A request for
 * something not yet loaded is answered during a later scene frame, so the tests ask first, run
 * Frames, then read what their callbacks stored. The loader's production counts tell a shared load
 * from a repeated one.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/pool/AssetLoader.h"
#include "game/foundation/AssetManager.h"

namespace {

using Sprite = std::shared_ptr<const engine::SpriteAsset>;

struct AssetManagerFixture : ::testing::Test {
  engine::ScopedLogCapture logs;
  // Members are destroyed in reverse order, so the registry outlives the scene and the loader that
  // was built on it.
  engine::TemplateRegistry registry;
  engine::Scene scene;
  engine::AssetLoader& loader = scene.AddSystem<engine::AssetLoader>(registry, 1);
  AssetManager& assets = scene.CreateObject("AssetManager").AddComponent<AssetManager>();

  void SetUp() override {
    for (const char* key : {"tool/1", "tool/2", "age/1", "res/1"})
      registry.RegisterAsset(key, [key] { return std::make_shared<engine::SpriteAsset>(key, key); });
    registry.RegisterTemplate("fx/fever", "FeverFlame", [](engine::GameObject&) {});
    assets.toolAssetPairs = {AssetManager::SpritePair("tool/1"), AssetManager::SpritePair("tool/2")};
    assets.ageLabelImages = {AssetManager::SpritePair("age/1")};
    assets.resourceImages = {AssetManager::SpritePair("res/1")};
    // The "fx/none" key is never registered, so loading either of the first two entries fails.
    // Fever's template sits at index 2, which the refund test reads back.
    assets.specialParticles = {AssetManager::TemplatePair("fx/none"), AssetManager::TemplatePair("fx/none"),
                               AssetManager::TemplatePair("fx/fever")};
    AssetManager::THIS = &assets;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }
};

TEST_F(AssetManagerFixture, SpriteRequestsClampTheirIndexAndShareOneLoad) {
  Sprite last, first, again;
  // True means the callback is still to come; a request for a sprite already in memory returns
  // false, as the clean-up test shows.
  EXPECT_TRUE(AssetManagerExtensions::ToolSprite(ToolType::Tool25, [&](Sprite s) { last = s; }));
  assets.RequestToolSprite(ToolType::Tool2, [&](Sprite s) { again = s; });
  // A negative index is raised to 0, giving "age/1".
  assets.RequestAgeLabelSprite(-3, [&](Sprite s) { first = s; });
  Frames(2);
  ASSERT_TRUE(last && first);
  EXPECT_EQ(last->Image(), "tool/2");  // beyond the list: the last sprite
  EXPECT_EQ(again, last);
  EXPECT_EQ(first->Image(), "age/1");
  EXPECT_EQ(loader.ProductionCount("tool/2"), 1);
}

TEST_F(AssetManagerFixture, CleanUpReleasesResourceAndToolSpritesOnly) {
  // CleanUp drops the tool and resource sprites, so the second round has to produce them again
  // (count 2), while the age label stays loaded (count 1).
  for (int i = 0; i < 2; ++i) {
    assets.RequestToolSprite(ToolType::Tool1, nullptr);
    assets.RequestResourceSprite(0, nullptr);
    assets.RequestAgeLabelSprite(0, nullptr);
    Frames(2);
    assets.CleanUp();
  }
  EXPECT_EQ(loader.ProductionCount("tool/1"), 2);
  EXPECT_EQ(loader.ProductionCount("res/1"), 2);
  EXPECT_EQ(loader.ProductionCount("age/1"), 1);
  bool atOnce = false;
  EXPECT_FALSE(assets.RequestAgeLabelSprite(0, [&](Sprite s) { atOnce = s != nullptr; }));
  EXPECT_TRUE(atOnce);
}

TEST_F(AssetManagerFixture, SpecialParticlesAreFreshInstancesRefundedOneByOne) {
  engine::GameObject* flame = nullptr;
  // Starts as a non-null marker that is never dereferenced, so finding null later proves the
  // callback ran and delivered null.
  engine::GameObject* missing = reinterpret_cast<engine::GameObject*>(1);
  engine::CancelAction cancelled = assets.RequestRvParticle(SpecialType::Fever, [](engine::GameObject*) { FAIL(); });
  assets.RequestRvParticle(SpecialType::Fever, [&](engine::GameObject* o) { flame = o; });
  assets.RequestRvParticle(SpecialType::Powerful, [&](engine::GameObject* o) { missing = o; });
  cancelled();
  Frames(2);
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->Name(), "FeverFlame");
  EXPECT_EQ(missing, nullptr);  // its template failed to load
  // The handle is taken while the object is alive; after the refund the raw pointer may dangle,
  // but the handle simply tests false.
  const engine::Handle<engine::GameObject> handle = flame->GetHandle();
  assets.RefundSpecialParticle(SpecialType::Fever, *flame);
  Frames(1);
  EXPECT_FALSE(handle);
  // The flame was the last instance in use, so its template goes too. The cancelled request holds
  // nothing back.
  EXPECT_EQ(assets.specialParticles[2].Asset(), nullptr);  // released
}

}  // namespace

#include "game/foundation/PoolableAssets.h"

namespace {

class IconBank : public EnumerableAssetPool<IconBank, engine::SpriteAsset> {};

TEST_F(AssetManagerFixture, EnumerableAssetPoolsReleaseTheirLateEntriesOnly) {
  IconBank& bank = scene.CreateObject("IconBank").AddComponent<IconBank>();
  bank.datas.resize(2);
  bank.datas[0].asset.assetReference = "age/1";
  bank.datas[1].asset.assetReference = "res/1";
  bank.datas[1].lateLoad = true;
  Sprite got;
  bank.Get(1, [&](Sprite s) { got = s; });
  // A request without a callback still loads the entry, which gives CleanLate something it must
  // leave alone.
  bank.Get(0, nullptr);
  Frames(2);
  ASSERT_NE(got, nullptr);
  bank.CleanLate();
  EXPECT_NE(bank.datas[0].asset.Asset(), nullptr);
  EXPECT_EQ(bank.datas[1].asset.Asset(), nullptr);
  // Starts non-null, so the null check proves that the callback was called for the missing entry.
  Sprite none = got;
  bank.Get(5, [&](Sprite s) { none = s; });  // no such entry
  EXPECT_EQ(none, nullptr);
}

}  // namespace
