/*
 * Steps an asset loader frame by frame and checks when loads finish, which callbacks run and how
 * often an asset is produced. A factory is registered under a key, Load returns a handle for that
 * key, Subscribe attaches a callback to the handle, and Tick advances one frame. The fixture's
 * loader finishes a load on its third tick, so the tests stop just short of that frame and then
 * step over it. Handles to one key share a production until the last is released. The closing
 * tests produce on a worker thread.
 */
#include "engine/pool/AssetLoader.h"

#include <thread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/Log.h"
#include "engine/pool/SpriteAsset.h"

namespace engine {
namespace {

struct LoaderFixture : ::testing::Test {
  // The loader is built from the registry, so the registry must be declared first: members are
  // constructed in declaration order and destroyed in reverse.
  TemplateRegistry registry;
  AssetLoader loader{registry, 3};
  ScopedLogCapture logs;

  void SetUp() override {
    registry.RegisterAsset("sprite", [] { return std::make_shared<SpriteAsset>("sprite", "tool_1"); });
    registry.RegisterAsset("broken", [] { return std::shared_ptr<Asset>(); });
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) loader.Tick();
  }
};

TEST_F(LoaderFixture, CompletesAfterTheConfiguredFramesAndSharesOneProduction) {
  LoadHandle a = loader.Load("sprite");
  LoadHandle b = loader.Load("sprite");
  int calls = 0;
  loader.Subscribe(a, [&](LoadStatus s, const std::shared_ptr<Asset>& asset) {
    EXPECT_EQ(s, LoadStatus::Succeeded);
    EXPECT_EQ(static_cast<const SpriteAsset&>(*asset).Image(), "tool_1");
    ++calls;
  });
  loader.Subscribe(b, [&](LoadStatus, const std::shared_ptr<Asset>&) { ++calls; });
  // Two of the three configured frames leave both callbacks waiting; the third tick then answers
  // both handles from one production, taking calls from 0 to 2.
  Ticks(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loader.Status(a), LoadStatus::Loading);
  Ticks(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(loader.ProductionCount("sprite"), 1);
  // a late subscriber of a finished load is answered at once
  loader.Subscribe(a, [&](LoadStatus, const std::shared_ptr<Asset>&) { ++calls; });
  EXPECT_EQ(calls, 3);
}

TEST_F(LoaderFixture, FailedAndUnknownLoadsReportFailureToEveryWaiter) {
  for (const char* key : {"broken", "missing"}) {
    LoadHandle h = loader.Load(key);
    // The list lives for one pass of the loop, so both callbacks must have run by the end of
    // Ticks(3). Comparing it whole checks the number of calls as well as their statuses.
    std::vector<LoadStatus> seen;
    loader.Subscribe(h, [&](LoadStatus s, const std::shared_ptr<Asset>& asset) {
      EXPECT_EQ(asset, nullptr);
      seen.push_back(s);
    });
    loader.Subscribe(h, [&](LoadStatus s, const std::shared_ptr<Asset>&) { seen.push_back(s); });
    Ticks(3);
    EXPECT_EQ(seen, (std::vector<LoadStatus>{LoadStatus::Failed, LoadStatus::Failed})) << key;
  }
  EXPECT_TRUE(logs.Contains("'missing' is not registered"));
}

TEST_F(LoaderFixture, UnsubscribedAndReleasedRequestsNeverCallBack) {
  LoadHandle kept = loader.Load("sprite");
  LoadHandle released = loader.Load("sprite");
  bool keptCalled = false, cancelledCalled = false, releasedCalled = false;
  loader.Subscribe(kept, [&](LoadStatus, const std::shared_ptr<Asset>&) { keptCalled = true; });
  std::uint64_t id = loader.Subscribe(kept, [&](LoadStatus, const std::shared_ptr<Asset>&) { cancelledCalled = true; });
  loader.Subscribe(released, [&](LoadStatus, const std::shared_ptr<Asset>&) { releasedCalled = true; });
  loader.Unsubscribe(kept, id);
  // The kept handle still holds the shared load, so production goes ahead while this handle's
  // callback is dropped.
  loader.Release(released);
  loader.Release(released);  // twice is harmless
  Ticks(3);
  EXPECT_TRUE(keptCalled);
  EXPECT_FALSE(cancelledCalled);
  EXPECT_FALSE(releasedCalled);
  EXPECT_EQ(loader.Status(released), LoadStatus::None);
}

TEST_F(LoaderFixture, LastReleaseForgetsTheAssetSoTheNextLoadProducesAgain) {
  LoadHandle a = loader.Load("sprite");
  Ticks(3);
  ASSERT_NE(loader.Result(a), nullptr);
  loader.Release(a);
  EXPECT_EQ(loader.ResidentCount(), 0u);
  LoadHandle b = loader.Load("sprite");
  Ticks(3);
  EXPECT_EQ(loader.Status(b), LoadStatus::Succeeded);
  EXPECT_EQ(loader.ProductionCount("sprite"), 2);
}

// Frames with nothing due skip the loads; releasing loads, finished or not, never makes a load
// still waiting look finished.
TEST_F(LoaderFixture, ALoadStartedAmongReleasedOnesStillCompletesAtItsFrame) {
  registry.RegisterAsset("other", [] { return std::make_shared<SpriteAsset>("other", "tool_2"); });
  LoadHandle done = loader.Load("sprite");
  Ticks(3);
  LoadHandle dropped = loader.Load("broken");
  LoadHandle waiting = loader.Load("sprite");  // shares the finished load
  // Three ticks have already passed, so this load is due three ticks from here, not at the
  // loader's third frame.
  LoadHandle late = loader.Load("other");
  loader.Release(done);
  loader.Release(waiting);
  loader.Release(dropped);
  Ticks(2);
  EXPECT_EQ(loader.Status(late), LoadStatus::Loading);
  Ticks(1);
  EXPECT_EQ(loader.Status(late), LoadStatus::Succeeded);
  EXPECT_EQ(loader.ProductionCount("broken"), 0) << "released before its frame, never produced";
}

TEST_F(LoaderFixture, CompletionMayReleaseItsOwnLoadAndCancelALaterOne) {
  LoadHandle a = loader.Load("sprite");
  bool secondCalled = false;
  // Captured by reference because the id is known only once the second Subscribe returns; the
  // first callback reads it later, during Ticks(3).
  std::uint64_t second = 0;
  loader.Subscribe(a, [&](LoadStatus, const std::shared_ptr<Asset>&) { loader.Unsubscribe(a, second); });
  second = loader.Subscribe(a, [&](LoadStatus, const std::shared_ptr<Asset>&) { secondCalled = true; });
  LoadHandle b = loader.Load("sprite");
  loader.Subscribe(b, [&](LoadStatus, const std::shared_ptr<Asset>& asset) {
    // Releasing both handles drops the last hold on the load from inside its own delivery, which
    // leaves nothing resident afterwards.
    loader.Release(b);
    loader.Release(a);
    EXPECT_NE(asset, nullptr);  // still alive for the duration of the call
  });
  Ticks(3);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(loader.ResidentCount(), 0u);
}

TEST_F(LoaderFixture, OffThreadProductionIsDeliveredOnTheCallingThread) {
  // Set by the factory on a worker and read by the test thread, hence atomic; delivered can be a
  // plain bool because its callback runs on the ticking thread.
  std::atomic<bool> produced{false};
  registry.RegisterAsset("file", [&] {
    produced = true;
    return std::make_shared<SpriteAsset>("file", "from_disk");
  }, true);
  LoadHandle h = loader.Load("file");
  const auto mainThread = std::this_thread::get_id();
  bool delivered = false;
  loader.Subscribe(h, [&](LoadStatus s, const std::shared_ptr<Asset>&) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(s, LoadStatus::Succeeded);
    delivered = true;
  });
  // Without waiting, completion depends on the worker's timing, so the loop polls. The cap turns a
  // lost delivery into a failed expectation instead of a hang.
  for (int i = 0; i < 10000 && !delivered; ++i) {
    loader.Tick();
    if (!delivered) std::this_thread::yield();
  }
  EXPECT_TRUE(produced);
  EXPECT_TRUE(delivered);
}

// Simulated frames outrun any worker: told to wait, the loader completes an off-thread load at its
// own frame however long the worker takes, so a headless run is the same on every machine.
TEST_F(LoaderFixture, WaitingForWorkersCompletesASlowOffThreadLoadAtItsFrame) {
  std::atomic<bool> release{false};
  registry.RegisterAsset("slow", [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::make_shared<SpriteAsset>("slow", "from_disk");
  }, true);
  LoadHandle busy = loader.Load("slow");
  Ticks(5);
  EXPECT_EQ(loader.Status(busy), LoadStatus::Loading) << "without waiting, a busy worker holds the load";
  loader.Release(busy);
  release = true;
  Ticks(1);

  release = false;
  loader.SetWaitForWorkers(true);
  LoadHandle h = loader.Load("slow");
  // The flag must be raised from another thread: the third tick blocks this one until the worker
  // is done, so a statement after it could not let the worker go.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    release = true;
  });
  Ticks(2);
  EXPECT_EQ(loader.Status(h), LoadStatus::Loading) << "not before its frame";
  Ticks(1);
  EXPECT_EQ(loader.Status(h), LoadStatus::Succeeded) << "at its frame, however slow the worker";
  // Destroying a std::thread that is still joinable terminates the program, so it is joined before
  // the scope ends.
  releaser.join();
}

}  // namespace
}  // namespace engine
