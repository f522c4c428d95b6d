#pragma once
// The authored sounds (content/sounds/sfx.json and music.json): the timbre recipes, one entry
// per SFX key with its group, pitch range, volume and output, and one recipe per music track.
// Registering the bank makes every sound an asset the loader synthesises on first use, off the
// main thread, so start-up pays nothing for sounds that are never heard.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/SoundRecipe.h"
#include "engine/pool/TemplateRegistry.h"
#include "game/foundation/SFX.h"
#include "game/foundation/SFXGROUP.h"

class SoundBank {
 public:
  struct Sound {
    std::string recipe;  ///< name of a timbre in `recipes`
    float transpose = 0.0f;
    float stretch = 1.0f;
    SFXGROUP group = SFXGROUP::Default;
    glm::vec2 pitch{1.0f, 1.0f};
    float volume = 1.0f;
    bool ui = false;
  };

  float shotInterval = 0.05f;
  std::map<std::string, engine::SoundRecipe> recipes;
  /// One per SFX key, in key order.
  std::vector<Sound> sounds;
  std::map<std::string, engine::SoundRecipe> tracks;  ///< by asset key ("Music/Age1")
  std::vector<std::string> backgroundMusicReferenceList;
  std::string saberMusic;

  /// Reads both files of `directory`; false with `error` naming the file, key path and what
  /// was expected. Every SFX key must have an entry and every entry a known recipe.
  bool Load(const std::string& directory, std::string& error);

  /// Asset key of a sound ("SFX/BoneBreak").
  static std::string AssetKey(SFX key);
  /// Registers a producer for every sound and track of this bank.
  void Register(engine::TemplateRegistry& registry) const;
};
