/*
 * Runs the audio manager against a null device that records each play, so the tests read keys,
 * volumes, pitches and buses from its history. The fixture loads the real sound content and
 * publishes the manager through a static pointer, since the play helpers are static calls that are
 * handed no manager. Clips arrive from a background loader, so most tests request a sound and then
 * run frames until it lands. The last two tests use the sound bank alone, without a scene or a
 * device.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/pool/AssetLoader.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/SoundBank.h"
#include "game/ui/SettingsManager.h"

namespace {

// Loaded on the first call and kept for later ones. A failed load is reported by the expectation
// inside the initialiser, and the bank is still returned, so callers check its size before they
// rely on it.
const SoundBank& Bank() {
  static const SoundBank bank = [] {
    SoundBank b;
    std::string error;
    EXPECT_TRUE(b.Load(AGEFORGE_SOURCE_DIR "/content/sounds", error)) << error;
    return b;
  }();
  return bank;
}

// The order of the members matters: the loader is a system of the scene and is built with the
// registry, so the registry comes first. Destruction runs in reverse, and the registry outlives
// the scene.
struct AudioScene : ::testing::Test {
  engine::TemplateRegistry registry;
  engine::Scene scene;
  engine::AssetLoader& loader = scene.AddSystem<engine::AssetLoader>(registry, 1);
  engine::NullAudioBackend* device = nullptr;
  AudioManager* audio = nullptr;

  void SetUp() override {
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer is taken before the move empties `backend`. The audio system owns the device
    // from then on; the fixture just borrows it to read the history.
    device = backend.get();
    engine::AudioSystem::Of(scene).SetBackend(std::move(backend));
    audio = &scene.CreateObject("Audio").AddComponent<AudioManager>();
    std::string error;
    ASSERT_TRUE(audio->LoadContent(registry, AGEFORGE_SOURCE_DIR "/content/sounds", error)) << error;
    AudioManager::THIS = audio;
  }
  // Sounds are synthesised on a worker: zero-length frames let the loads land without moving
  // the real time the rate limit reads.
  template <class F>
  bool WaitFor(F done) {
    // Gives up after 5000 rounds of at least 1 ms each, so a load that never lands fails the test
    // instead of hanging it. If the condition already holds, no frame is run.
    for (int i = 0; i < 5000 && !done(); ++i) {
      scene.Frame(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Frames(int n, float dt = 0.01f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  // Keys in the order of play, with repeats kept, so a test can compare both the order and the
  // number of plays.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& p : device->History()) keys.push_back(p.key);
    return keys;
  }
};

TEST_F(AudioScene, ASoundPlaysAtMostOncePerIntervalWhileOthersAreUnaffected) {
  audio->shotInterval = 0.05f;
  AudioManagerExtensions::PlayOneShot(SFX::WoodBreak);
  AudioManagerExtensions::PlayOneShot(SFX::WoodBreak);  // while its clip loads: the same play
  ASSERT_TRUE(WaitFor([&] { return device->History().size() == 1; }));
  Frames(1);
  AudioManagerExtensions::PlayOneShot(SFX::WoodBreak);  // 0.01 s later
  AudioManagerExtensions::PlayOneShot(SFX::StoneBreak);
  ASSERT_TRUE(WaitFor([&] { return device->History().size() == 2; }));
  // The wood sound asked for after 0.01 s was dropped, not put off: the second entry is the stone
  // sound.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"SFX/WoodBreak", "SFX/StoneBreak"}));

  // With the single frame above this makes 6 × 0.01 = 0.06 s since the wood sound, more than the
  // interval of 0.05 s.
  Frames(5);  // past the interval
  AudioManagerExtensions::PlayOneShot(SFX::WoodBreak, 0.3f, 1.5f);
  ASSERT_EQ(device->History().size(), 3u) << "a loaded clip plays in the same call";
  EXPECT_EQ(device->History().back().key, "SFX/WoodBreak");
  EXPECT_FLOAT_EQ(device->History().back().volume, 0.3f);
  EXPECT_FLOAT_EQ(device->History().back().pitch, 1.5f);
  EXPECT_EQ(device->History().back().bus, engine::AudioBus::Sfx);
}

TEST_F(AudioScene, SettingOffPlaysNothingAndCreatesNothing) {
  audio->canSfx = [] { return false; };
  const std::size_t objects = scene.ObjectCount();
  AudioManagerExtensions::PlayOneShot(SFX::MenuClick);
  AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Punch);
  bool got = false;
  AudioManagerExtensions::GetAudioSource(SFX::FeverFlame, [&](engine::AudioSource&) { got = true; });
  Frames(3);
  EXPECT_TRUE(device->History().empty());
  EXPECT_FALSE(got);
  // The same number of objects and no resident asset show that the setting is asked before a
  // source is made or a clip is loaded.
  EXPECT_EQ(scene.ObjectCount(), objects);
  EXPECT_EQ(loader.ResidentCount(), 0u);
}

TEST_F(AudioScene, GroupsPickTheirOwnMembersAndAnEmptyGroupPlaysNothing) {
  // Without an interval, a member drawn twice in a row still plays, so each of the 60 draws adds
  // exactly one entry and the loop can wait for the count i + 1.
  audio->shotInterval = 0.0f;
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) {
    AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Punch);
    ASSERT_TRUE(WaitFor([&] { return device->History().size() == static_cast<std::size_t>(i + 1); }));
  }
  for (const auto& k : Keys()) heard.insert(k);
  EXPECT_GE(heard.size(), 5u) << "draws spread over the group";
  // A search limited to position 0 can match only at the start, which makes this a prefix test.
  for (const auto& k : heard) EXPECT_EQ(k.rfind("SFX/Punch", 0), 0u) << k;

  device->ClearHistory();
  engine::ScopedLogCapture quiet;
  audio->groupIndexes[SFXGROUP::CowPain].clear();  // as if no entry named the group
  AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::CowPain);
  Frames(2);
  EXPECT_TRUE(device->History().empty());
}

TEST_F(AudioScene, UiSoundsUseTheUiOutputAndOwnSources) {
  AudioManagerExtensions::PlayOneShot(SFX::MenuClick);
  ASSERT_TRUE(WaitFor([&] { return device->History().size() == 1; }));
  EXPECT_EQ(device->History()[0].bus, engine::AudioBus::Ui);
  // The call gave no pitch, so the one played must lie within the sound's own range, with x as the
  // lowest and y as the highest value.
  const auto& pitch = audio->poolDatas[static_cast<int>(SFX::MenuClick)].pitch;
  EXPECT_GE(device->History()[0].pitch, pitch.x);
  EXPECT_LE(device->History()[0].pitch, pitch.y);

  engine::AudioSource* got = nullptr;
  // The source is handed over through a callback, which may come some frames later when the clip
  // still has to load, hence the wait.
  AudioManagerExtensions::GetAudioSource(SFX::FeverFlame, [&](engine::AudioSource& s) { got = &s; });
  WaitFor([&] { return got != nullptr; });
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->clip->Key(), "SFX/FeverFlame");
  EXPECT_EQ(got->output, engine::AudioBus::Sfx);
}

TEST_F(AudioScene, MusicLoadsWithoutPlayingThenFadesInOnRealTime) {
  audio->currentLevel = [] { return 9; };  // beyond the authored ages: the last track
  bool loaded = false;
  audio->WarmUpCurrentBackgroundMusic([&] { loaded = true; });
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  EXPECT_EQ(audio->BackgroundPlayer().clip->Key(), audio->backgroundMusicReferenceList.back());
  EXPECT_TRUE(device->History().empty()) << "warming up does not play";

  scene.GetTime().SetTimeScale(0.0f);  // a paused world does not hold the fade back
  audio->PlayCurrentBackgroundTrack();
  ASSERT_EQ(device->History().size(), 1u);
  const engine::VoiceId music = device->History()[0].voice;
  EXPECT_TRUE(device->History()[0].loop);
  EXPECT_FLOAT_EQ(device->History()[0].volume, 0.0f);
  // 125 × 0.01 = 1.25 s is half of a 2.5 s fade. The expected volume is 0.5 × (1 - 0.7071), about
  // 0.146, where a linear fade would already be at 0.25.
  Frames(125, 0.01f);  // half-way: in-sine gives 0.5 * (1 - cos(pi / 4))
  EXPECT_NEAR(device->VolumeOf(music), 0.5f * (1.0f - std::cos(0.785398f)), 0.01f);
  // 255 frames make 2.55 s, just past the end of the fade, so the volume must stand at its final
  // value.
  Frames(130, 0.01f);
  EXPECT_FLOAT_EQ(device->VolumeOf(music), 0.5f);

  // Muting pauses the voice but keeps it; unloading ends it and also takes the clip from the
  // player.
  audio->Mute(true);
  EXPECT_TRUE(device->IsPaused(music));
  audio->UnloadBackgroundTrack();
  EXPECT_FALSE(device->IsPlaying(music));
  EXPECT_EQ(audio->BackgroundPlayer().clip, nullptr);
}

TEST_F(AudioScene, TheSettingsTogglesMuteTheMusicAndSilenceTheEffects) {
  engine::MemoryPreferences preferences;
  SettingsManager::Services services;  // no overrides: the toggles reach this audio manager
  services.preferences = &preferences;
  SettingsManager::Configure(services);
  SettingsManager::ApplySaved();
  auto& panel = scene.CreateObject("Settings").AddComponent<SettingsManager>();
  audio->currentLevel = [] { return 1; };
  bool loaded = false;
  audio->WarmUpCurrentBackgroundMusic([&] { loaded = true; });
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  audio->PlayCurrentBackgroundTrack();
  ASSERT_EQ(device->History().size(), 1u);
  const engine::VoiceId music = device->History()[0].voice;

  panel.ToggleSound();
  EXPECT_TRUE(device->IsPaused(music)) << "the music stops at once";
  ASSERT_TRUE(WaitFor([&] { return device->History().size() == 2; })) << "effects are still on: the click sounds";
  EXPECT_EQ(device->History()[1].bus, engine::AudioBus::Ui);

  panel.ToggleSfx();  // its own click is already silent
  AudioManagerExtensions::PlayOneShot(SFX::WoodBreak);
  Frames(3);
  // The two entries are the track and the click of the first toggle. Neither the second toggle's
  // click nor the wood sound reached the device.
  EXPECT_EQ(device->History().size(), 2u);
  EXPECT_FALSE(SettingsManager::CanSound() || SettingsManager::CanSfx());

  panel.ToggleSound();
  EXPECT_FALSE(device->IsPaused(music));
  // The settings are static and still point at this test's local preferences, so they are replaced
  // before those go out of scope.
  SettingsManager::Configure({});
}

// A world loaded with the music off never starts its track; turning the music on later plays it.
TEST_F(AudioScene, MusicTurnedOnAfterAWorldLoadedSilentStartsTheTrack) {
  engine::MemoryPreferences preferences;
  SettingsManager::Services services;
  services.preferences = &preferences;
  SettingsManager::Configure(services);
  // The music is off before the track is loaded, so the play request below finds a clip that is
  // ready but must not start.
  SettingsManager::SetCanSound(false);
  SettingsManager::ApplySaved();
  audio->currentLevel = [] { return 1; };
  bool loaded = false;
  audio->WarmUpCurrentBackgroundMusic([&] { loaded = true; });
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  audio->PlayCurrentBackgroundTrack();
  EXPECT_TRUE(device->History().empty()) << "the music is off";
  EXPECT_TRUE(audio->IsMuted());

  // No second play request is made. There is no paused voice to resume here, so switching the
  // music on has to start the loaded track itself.
  SettingsManager::SetCanSound(true);
  ASSERT_EQ(device->History().size(), 1u) << "the track starts";
  EXPECT_TRUE(device->History()[0].loop);
  EXPECT_FALSE(audio->IsMuted());
  SettingsManager::Configure({});
}

TEST_F(AudioScene, ASecondTrackRequestedDuringALoadWins) {
  int first = 0, second = 0;
  // The four requests are made before any frame runs. The first track is overtaken and the missing
  // one fails, so `first` stays 0; `second` must end at 1, not 2, although its track is requested
  // twice.
  audio->LoadBackgroundTrack(audio->backgroundMusicReferenceList[0], [&] { ++first; }, true);
  audio->LoadBackgroundTrack(audio->saberMusic, [&] { ++second; }, true);
  engine::ScopedLogCapture quiet;
  audio->LoadBackgroundTrack("Music/Missing", [&] { ++first; }, true);  // fails: calls nothing
  audio->LoadBackgroundTrack(audio->saberMusic, [&] { ++second; }, true);
  WaitFor([&] { return second > 0; });
  // Gives an overtaken load time to land late, which would show up as another callback or another
  // play.
  Frames(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Keys(), (std::vector<std::string>{audio->saberMusic}));
}

TEST(SoundBank, EveryKeyHasItsOwnAudibleSound) {
  const SoundBank& bank = Bank();
  ASSERT_EQ(bank.sounds.size(), static_cast<std::size_t>(EnumCount<SFX>()));
  engine::TemplateRegistry registry;
  bank.Register(registry);
  std::set<std::vector<std::int16_t>> distinct;
  for (int i = 0; i < EnumCount<SFX>(); ++i) {
    const std::string key = SoundBank::AssetKey(static_cast<SFX>(i));
    // Calling the producer directly builds the clip in this thread, with no loader involved. The
    // cast gives null if the key produces some other kind of asset.
    auto clip = std::dynamic_pointer_cast<engine::AudioClip>(registry.ProducerOf(key)());
    ASSERT_TRUE(clip) << key;
    int peak = 0;
    // Widened to int first, because -32768 has no positive counterpart in 16 bits. The limit of
    // 3000 below is about 9 % of full scale.
    for (auto s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << key << " is nearly silent";
    EXPECT_LT(clip->Duration(), 3.0f) << key;
    // The set compares whole sample lists, so insertion fails only when another key has produced
    // exactly the same samples.
    EXPECT_TRUE(distinct.insert(clip->Samples()).second) << key << " sounds like another key";
  }
  for (const std::string& track : bank.backgroundMusicReferenceList) EXPECT_TRUE(registry.Contains(track));
  // Creatures and units name groups in their tables: each one must have something to play.
  std::set<SFXGROUP> used;
  for (const auto& sound : bank.sounds) used.insert(sound.group);
  // Starts at 1: the group with the value 0 may stay without a sound.
  for (int g = 1; g < EnumCount<SFXGROUP>(); ++g)
    EXPECT_TRUE(used.count(static_cast<SFXGROUP>(g))) << EnumName(static_cast<SFXGROUP>(g)) << " has no sound";
}

TEST(SoundBank, BadContentNamesTheFileAndKey) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("fx-soundbank-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* sfx;
    const char* expected;
  } cases[] = {
      {R"({"recipes": {}, "sounds": {}})", "sfx.json: sounds.BoneBreak: missing entry for this sound"},
      {R"({"recipes": {"a": {"layers": [{}]}}, "sounds": {"BoneBreak": {"recipe": "b"}}})",
       "sfx.json: sounds.BoneBreak.recipe: unknown recipe 'b'"},
      {R"({"recipes": {"a": {"layers": [{"wave": "buzz"}]}}})", "sfx.json: recipes.a: layers[0].wave: unknown wave"},
  };
  for (const Case& c : cases) {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before Load opens it. Each case overwrites the file of the one before.
    std::ofstream(dir / "sfx.json") << c.sfx;
    SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.Load(dir.string(), error));
    // Looks for the expected text anywhere in the message, so the message may say more, such as
    // the folder.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
