#pragma once
// Plays one-shot sounds by SFX key with a per-sound rate limit, groups of interchangeable sounds,
// and the background music of the current age. Clips are synthesised by the asset loader on first
// use (see SoundBank); each sound gets its own player object, created the first time it plays.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/pool/AssetLoader.h"
#include "game/foundation/SFX.h"
#include "game/foundation/SFXGROUP.h"
#include "game/foundation/Singleton.h"

class SoundBank;

class AudioManager : public Singleton<AudioManager> {
 public:
  /// One authored sound entry, with its run-time player and last play time.
  struct PoolableAudioAssetData {
    SFXGROUP sfxgroup = SFXGROUP::Default;
    glm::vec2 pitch{1.0f, 1.0f};  ///< minimum and maximum pitch
    float volume = 1.0f;
    bool ui = false;  ///< plays through the UI output instead of the effects output
    std::string assetReference;
    std::shared_ptr<const engine::AudioClip> Asset;
    engine::LoadHandle handle;
    engine::Handle<engine::AudioSource> Player;
    /// Real time (seconds since start-up) of the last play; −1 before the first.
    float Stamp = -1.0f;
    bool pending = false;  // a play waits for the clip to load
  };

  /// Minimum real time between two plays of the same sound, in seconds.
  float shotInterval = 0.05f;
  std::vector<PoolableAudioAssetData> poolDatas;
  std::string saberMusic;
  /// Music asset per age, index = level − 1.
  std::vector<std::string> backgroundMusicReferenceList;
  engine::LoadHandle currentMusicHandle;
  std::map<SFXGROUP, std::vector<int>> groupIndexes;

  /// The settings' sound-effects and music toggles; true until the settings manager sets them.
  std::function<bool()> canSfx = [] { return true; };
  std::function<bool()> canSound = [] { return true; };
  /// The level index (1-based) the current-age music follows; level 1 until boot sets it.
  std::function<int()> currentLevel = [] { return 1; };

  /// Reads the authored sounds of `directory` (content/sounds), registers their assets with
  /// `registry` (the scene's asset loader synthesises them on first use) and configures this
  /// manager; false with `error` naming the file and key when the content is bad.
  bool LoadContent(engine::TemplateRegistry& registry, const std::string& directory, std::string& error);
  /// Takes the entries, intervals and music keys from an authored bank (call before first use;
  /// the bank's assets must be registered with the loader's registry).
  void Configure(const SoundBank& bank);

  /// Plays `key` once unless it played less than `shotInterval` of real time ago (or a play of it
  /// waits for its clip). Absent overrides use the entry's volume and a random pitch in its range.
  void PlayOneShot(SFX key, std::optional<float> volume = std::nullopt, std::optional<float> pitch = std::nullopt);
  /// One member of `group`, chosen uniformly; a group without members plays nothing (logged).
  void PlayOneShotRandom(SFXGROUP group, std::optional<float> volume = std::nullopt,
                         std::optional<float> pitch = std::nullopt);
  /// Delivers the sound's own source with its clip, its volume and a random pitch in its range,
  /// for looping or controlled playback by the caller.
  void GetAudioSource(SFX key, std::function<void(engine::AudioSource&)> onGet);

  /// Loads the current age's music into the background source (not played); `onComplete` when the
  /// load is over, loaded or not (a loading screen waits for it).
  void WarmUpCurrentBackgroundMusic(std::function<void()> onComplete);
  void WarmUpSaberBackgroundMusic(std::function<void()> onComplete);
  /// With music on: starts the background source at volume 0 and fades it to 0.5 over 2.5 s of real time.
  void PlayCurrentBackgroundTrack();
  /// Pauses or resumes the background source. Resuming a track that never started (the music was
  /// off when the world loaded) starts it.
  void Mute(bool mute);
  /// The last Mute asked for silence.
  bool IsMuted() const { return muted_; }
  /// Releases the loaded music and stops the background source.
  void UnloadBackgroundTrack();
  /// Unloads the current track, loads `assetReference`, and when it has loaded puts it on the
  /// background source, calls `onComplete` and plays it if asked. A track that cannot be loaded
  /// (none named, or its load failed) leaves the source silent and still calls `onComplete`, so
  /// whoever waits for the music is never held.
  void LoadBackgroundTrack(const std::string& assetReference, std::function<void()> onComplete, bool playAfterLoad);

  engine::AudioSource& BackgroundPlayer();

 protected:
  void OnDestroy() override;

 private:
  engine::AssetLoader* Loader() const;
  engine::AudioSource& PlayerOf(PoolableAudioAssetData& entry);
  /// Loads the entry's clip if needed and calls `then` when it is there (at once when loaded).
  void WithClip(int index, std::function<void(PoolableAudioAssetData&)> then);
  float RealTime() const;
  float RandomPitch(const PoolableAudioAssetData& entry);
  bool muted_ = false;

  engine::Handle<engine::GameObject> sfxPlayerParent_;
  engine::Handle<engine::AudioSource> backgroundPlayer_;
  engine::RoutineId fade_;
  std::set<SFXGROUP> warnedGroups_;
};
