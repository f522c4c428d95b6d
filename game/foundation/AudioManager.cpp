/*
 * Plays sound effects and background music from clips loaded on demand. Configure turns a sound
 * bank into a table indexed by SFX value, and until it has run the range checks turn every effect
 * request away. Effects go through WithClip, which runs their callback at once or when the clip
 * arrives, on one player object per sound. Music takes a separate path that holds one track at a
 * time: a warm-up call loads it, and PlayCurrentBackgroundTrack then fades it in.
 */
#include "game/foundation/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/foundation/SoundBank.h"

// The bank is local, so when it fails to load the method returns before the registry or the
// current tables are touched.
bool AudioManager::LoadContent(engine::TemplateRegistry& registry, const std::string& directory, std::string& error) {
  SoundBank bank;
  if (!bank.Load(directory, error)) return false;
  bank.Register(registry);
  Configure(bank);
  return true;
}

// A sound's position in the bank is its SFX value, so the order of `poolDatas` must match the
// bank's. Every group gets a list, even an empty one, but sounds of the Default group are not
// listed and cannot be picked at random.
void AudioManager::Configure(const SoundBank& bank) {
  shotInterval = bank.shotInterval;
  saberMusic = bank.saberMusic;
  backgroundMusicReferenceList = bank.backgroundMusicReferenceList;
  poolDatas.clear();
  groupIndexes.clear();
  for (int g = 0; g < EnumCount<SFXGROUP>(); ++g) groupIndexes[static_cast<SFXGROUP>(g)] = {};
  for (std::size_t i = 0; i < bank.sounds.size(); ++i) {
    const SoundBank::Sound& s = bank.sounds[i];
    PoolableAudioAssetData entry;
    entry.sfxgroup = s.group;
    entry.pitch = s.pitch;
    entry.volume = s.volume;
    entry.ui = s.ui;
    entry.assetReference = SoundBank::AssetKey(static_cast<SFX>(i));
    poolDatas.push_back(std::move(entry));
    if (s.group != SFXGROUP::Default) groupIndexes[s.group].push_back(static_cast<int>(i));
  }
}

engine::AssetLoader* AudioManager::Loader() const { return GetScene().GetSystem<engine::AssetLoader>(); }

// Unscaled time keeps the repeat limit running while the world is paused or slowed.
float AudioManager::RealTime() const { return static_cast<float>(GetTime().UnscaledTotalTime()); }

float AudioManager::RandomPitch(const PoolableAudioAssetData& entry) {
  return GetScene().CosmeticRandom().Range(entry.pitch.x, entry.pitch.y);
}

// Creates the sound's player on first use, and again if the earlier object has been destroyed.
engine::AudioSource& AudioManager::PlayerOf(PoolableAudioAssetData& entry) {
  if (auto* player = entry.Player.Get()) return *player;
  if (!sfxPlayerParent_) sfxPlayerParent_ = &GetScene().CreateObject("SFX Players", &Owner());
  engine::GameObject& object = GetScene().CreateObject(entry.assetReference, sfxPlayerParent_.Get());
  auto& source = object.AddComponent<engine::AudioSource>();
  source.loop = false;
  source.volume = 1.0f;
  source.output = entry.ui ? engine::AudioBus::Ui : engine::AudioBus::Sfx;
  entry.Player = &source;
  return source;
}

// The caller must have checked `index`. With the clip resident, `then` runs before this returns;
// otherwise it waits for the load, and requests made meanwhile share the same handle. If the load
// fails, `then` is not called.
void AudioManager::WithClip(int index, std::function<void(PoolableAudioAssetData&)> then) {
  PoolableAudioAssetData& entry = poolDatas[static_cast<std::size_t>(index)];
  if (entry.Asset) return then(entry);
  engine::AssetLoader* loader = Loader();
  if (!loader) {
    engine::Log::Error("audio: no asset loader in the scene; '", entry.assetReference, "' not played");
    return;
  }
  if (!entry.handle.Valid()) entry.handle = loader->Load(entry.assetReference);
  engine::Handle<AudioManager> self(this);
  loader->Subscribe(entry.handle, [self, index, then = std::move(then)](engine::LoadStatus status,
                                                                        const std::shared_ptr<engine::Asset>& asset) {
    AudioManager* manager = self.Get();
    if (!manager) return;
    // Looked up again by index, because a reference captured at the request would dangle once
    // Configure refills the table.
    PoolableAudioAssetData& e = manager->poolDatas[static_cast<std::size_t>(index)];
    // An asset of another kind casts to null and is treated like a failed load.
    auto clip = std::dynamic_pointer_cast<const engine::AudioClip>(asset);
    if (status != engine::LoadStatus::Succeeded || !clip) {
      e.pending = false;
      engine::Log::Error("audio: '", e.assetReference, "' failed to load");
      return;
    }
    // Stored before the callback runs, since the callbacks read the clip from the entry.
    e.Asset = clip;
    then(e);
  });
}

void AudioManager::PlayOneShot(SFX key, std::optional<float> volume, std::optional<float> pitch) {
  if (!canSfx()) return;
  const int index = static_cast<int>(key);
  if (index < 0 || index >= static_cast<int>(poolDatas.size())) return;
  PoolableAudioAssetData& entry = poolDatas[static_cast<std::size_t>(index)];
  // Requests that come too soon are dropped, not queued. With an interval of 0.1 s and a play at
  // 10.00, a request at 10.05 is ignored and one at 10.15 is accepted.
  if (entry.pending || RealTime() - entry.Stamp < shotInterval) return;
  PlayerOf(entry);
  // A play that waits for its clip counts as the sound's play: a burst of requests during the
  // load must not all sound together when it completes.
  entry.pending = true;
  WithClip(index, [this, volume, pitch](PoolableAudioAssetData& e) {
    e.pending = false;
    // Fetched anew because the player object may have been destroyed while the clip was loading.
    engine::AudioSource& player = PlayerOf(e);
    player.pitch = pitch ? *pitch : RandomPitch(e);
    player.PlayOneShot(e.Asset, volume ? *volume : e.volume);
    // Stamped when the sound starts, not when it was requested, so a slow load does not use up the
    // interval.
    e.Stamp = RealTime();
  });
}

void AudioManager::PlayOneShotRandom(SFXGROUP group, std::optional<float> volume, std::optional<float> pitch) {
  if (!canSfx()) return;
  auto it = groupIndexes.find(group);
  if (it == groupIndexes.end() || it->second.empty()) {
    // Once per group: a creature crying every hit must not flood the log.
    if (warnedGroups_.insert(group).second)
      engine::Log::Warning("audio: sound group '", EnumName(group), "' has no sounds");
    return;
  }
  const std::vector<int>& members = it->second;
  // Members are table indexes, which equal SFX values, so the pick casts straight back to a sound.
  // The repeat limit then applies to that sound and not to the group: two different picks may
  // sound together.
  const int pick = members[static_cast<std::size_t>(GetScene().CosmeticRandom().Range(0, static_cast<int>(members.size())))];
  PlayOneShot(static_cast<SFX>(pick), volume, pitch);
}

// Hands out the sound's shared player, set up but not started, and skips the repeat limit. `onGet`
// is not called when effects are off, the key is out of range or the clip fails to load.
void AudioManager::GetAudioSource(SFX key, std::function<void(engine::AudioSource&)> onGet) {
  if (!canSfx()) return;
  const int index = static_cast<int>(key);
  if (index < 0 || index >= static_cast<int>(poolDatas.size())) return;
  PlayerOf(poolDatas[static_cast<std::size_t>(index)]);
  WithClip(index, [this, onGet = std::move(onGet)](PoolableAudioAssetData& e) {
    engine::AudioSource& player = PlayerOf(e);
    player.clip = e.Asset;
    player.volume = e.volume;
    player.pitch = RandomPitch(e);
    if (onGet) onGet(player);
  });
}

engine::AudioSource& AudioManager::BackgroundPlayer() {
  if (auto* player = backgroundPlayer_.Get()) return *player;
  engine::GameObject& object = GetScene().CreateObject("Background Music", &Owner());
  auto& source = object.AddComponent<engine::AudioSource>();
  source.loop = true;
  source.output = engine::AudioBus::Music;
  backgroundPlayer_ = &source;
  return source;
}

void AudioManager::WarmUpCurrentBackgroundMusic(std::function<void()> onComplete) {
  if (backgroundMusicReferenceList.empty()) {
    if (onComplete) onComplete();
    return;
  }
  // Levels beyond the authored tracks keep the last age's music rather than reading past the list.
  const int index = std::clamp(currentLevel() - 1, 0, static_cast<int>(backgroundMusicReferenceList.size()) - 1);
  LoadBackgroundTrack(backgroundMusicReferenceList[static_cast<std::size_t>(index)], std::move(onComplete), false);
}

void AudioManager::WarmUpSaberBackgroundMusic(std::function<void()> onComplete) {
  LoadBackgroundTrack(saberMusic, std::move(onComplete), false);
}

// `onComplete` also runs when there is no loader, no key or no usable clip, so a caller waiting on
// the music can go on. It is skipped if the manager is gone when the load completes.
void AudioManager::LoadBackgroundTrack(const std::string& assetReference, std::function<void()> onComplete,
                                       bool playAfterLoad) {
  // Comes before the checks, so an empty key still stops and releases the previous track.
  UnloadBackgroundTrack();
  engine::AssetLoader* loader = Loader();
  if (!loader || assetReference.empty()) {
    if (onComplete) onComplete();
    return;
  }
  currentMusicHandle = loader->Load(assetReference);
  engine::Handle<AudioManager> self(this);
  loader->Subscribe(currentMusicHandle, [self, assetReference, onComplete = std::move(onComplete), playAfterLoad](
                                            engine::LoadStatus status, const std::shared_ptr<engine::Asset>& asset) {
    AudioManager* manager = self.Get();
    if (!manager) return;
    auto clip = std::dynamic_pointer_cast<const engine::AudioClip>(asset);
    if (status != engine::LoadStatus::Succeeded || !clip) {
      engine::Log::Warning("audio: the music '", assetReference, "' did not load; the game plays on without it");
      if (onComplete) onComplete();
      return;
    }
    // Set before `onComplete`, which may itself start the track.
    manager->BackgroundPlayer().clip = clip;
    if (onComplete) onComplete();
    if (playAfterLoad) manager->PlayCurrentBackgroundTrack();
  });
}

void AudioManager::PlayCurrentBackgroundTrack() {
  if (!canSound()) return;
  engine::AudioSource& player = BackgroundPlayer();
  if (!player.clip) return;
  // An earlier fade would otherwise keep writing the volume alongside the new one. The volume
  // drops to zero before Play so that the track does not start loud.
  StopRoutine(fade_);
  player.SetVolume(0.0f);
  player.Play();
  // The manager is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would die with the temporary lambda at the first suspension.
  fade_ = StartRoutine([](AudioManager* self) -> engine::Routine {
    constexpr float kTarget = 0.5f, kDuration = 2.5f;
    float elapsed = 0.0f;
    while (elapsed < kDuration) {
      co_await engine::NextFrame{};
      elapsed += self->GetTime().UnscaledDeltaTime();
      // The cap makes the last step land on the target. Halfway, at 1.25 s, the volume is 0.5 * (1
      // - cos(45°)), about 0.15; at 2.5 s it is 0.5.
      const float t = std::min(elapsed / kDuration, 1.0f);
      // in-sine
      self->BackgroundPlayer().SetVolume(kTarget * (1.0f - std::cos(t * 1.5707963f)));
    }
  }(this));
}

// Touches the music player only, creating it if needed. Unmuting with no clip loaded starts
// nothing.
void AudioManager::Mute(bool mute) {
  muted_ = mute;
  engine::AudioSource& player = BackgroundPlayer();
  if (mute)
    player.Pause();
  else if (player.IsPlaying())
    player.UnPause();
  else
    PlayCurrentBackgroundTrack();  // the music was off when it would have started
}

// Can be called with nothing loaded. The fade is stopped along with the track, and the player
// object is kept for the next one.
void AudioManager::UnloadBackgroundTrack() {
  if (engine::AssetLoader* loader = Loader(); loader && currentMusicHandle.Valid()) loader->Release(currentMusicHandle);
  currentMusicHandle = {};
  StopRoutine(fade_);
  if (auto* player = backgroundPlayer_.Get()) {
    player->Stop();
    player->clip.reset();
  }
}

// Gives back each load that was started, including those still running; entries that were never
// requested hold no valid handle.
void AudioManager::OnDestroy() {
  if (engine::AssetLoader* loader = Loader()) {
    for (PoolableAudioAssetData& e : poolDatas)
      if (e.handle.Valid()) loader->Release(e.handle);
    if (currentMusicHandle.Valid()) loader->Release(currentMusicHandle);
  }
}
