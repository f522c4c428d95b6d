#include "game/foundation/SoundBank.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundSynth.h"

namespace {

// Parsing runs with exceptions off, so bad syntax comes back as a discarded value and is reported
// together with a root that is not an object, such as an array.
bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    error = path + ": expected a JSON object";
    return false;
  }
  return true;
}

// A stable seed per key, so noise in a sound is the same on every run and every machine.
std::uint64_t SeedOf(const std::string& key) {
  // The bytes are mixed in order, so keys with the same letters rearranged get different mixing
  // steps. Overflow wraps modulo 2^64, which is defined for unsigned integers, and unsigned char
  // keeps bytes above 127 from being sign-extended.
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ULL;
  return h;
}

}  // namespace

std::string SoundBank::AssetKey(SFX key) { return "SFX/" + std::string(EnumName(key)); }

bool SoundBank::Load(const std::string& directory, std::string& error) {
  using nlohmann::json;
  const std::string sfxPath = directory + "/sfx.json";
  json j;
  if (!ReadJson(sfxPath, j, error)) return false;
  auto fail = [&](const std::string& path, const std::string& what) {
    error = sfxPath + ": " + path + ": " + what;
    return false;
  };
  // A member of the kind `is` checks, or absent (then `out` keeps its default).
  auto member = [&](const json& object, const char* key, const std::string& at, auto is, const char* expected,
                    auto& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!is(*it)) return fail(at + "." + key, expected);
    out = it->template get<std::remove_reference_t<decltype(out)>>();
    return true;
  };
  const auto isNumber = [](const json& v) { return v.is_number(); };
  const auto isString = [](const json& v) { return v.is_string(); };
  const auto isBool = [](const json& v) { return v.is_boolean(); };
  if (auto it = j.find("shotInterval"); it != j.end()) {
    if (!it->is_number() || it->get<float>() < 0.0f) return fail("shotInterval", "expected seconds >= 0");
    shotInterval = it->get<float>();
  }
  const json none = json::object();
  const auto r = j.find("recipes");
  if (r != j.end() && !r->is_object()) return fail("recipes", "expected an object of recipes by name");
  const json& recipeList = r == j.end() ? none : *r;
  for (auto it = recipeList.begin(); it != recipeList.end(); ++it) {
    engine::SoundRecipe recipe;
    if (!engine::SoundRecipe::FromJson(it.value(), sfxPath + ": recipes." + it.key(), recipe, error)) return false;
    recipes[it.key()] = std::move(recipe);
  }
  const auto soundList = j.find("sounds");
  if (soundList == j.end() || !soundList->is_object()) return fail("sounds", "expected an object of sounds by key");
  const json& s = *soundList;
  sounds.assign(EnumCount<SFX>(), Sound{});
  for (int i = 0; i < EnumCount<SFX>(); ++i) {
    const std::string name(EnumName(static_cast<SFX>(i)));
    const std::string at = "sounds." + name;
    auto it = s.find(name);
    if (it == s.end() || !it->is_object()) return fail(at, "missing entry for this sound");
    Sound& sound = sounds[i];
    std::string group = "Default";
    if (!member(*it, "recipe", at, isString, "expected the name of a recipe", sound.recipe) ||
        !member(*it, "transpose", at, isNumber, "expected semitones", sound.transpose) ||
        !member(*it, "stretch", at, isNumber, "expected a factor above 0", sound.stretch) ||
        !member(*it, "volume", at, isNumber, "expected a volume of 0 or more", sound.volume) ||
        !member(*it, "ui", at, isBool, "expected true or false", sound.ui) ||
        !member(*it, "group", at, isString, "expected the name of a sound group", group))
      return false;
    if (!recipes.count(sound.recipe)) return fail(at + ".recipe", "unknown recipe '" + sound.recipe + "'");
    if (!(sound.stretch > 0.0f)) return fail(at + ".stretch", "expected a factor above 0");
    if (!(sound.volume >= 0.0f)) return fail(at + ".volume", "expected a volume of 0 or more");
    auto g = EnumFromName<SFXGROUP>(group);
    if (!g) return fail(at + ".group", "unknown group '" + group + "'");
    sound.group = *g;
    if (auto p = it->find("pitch"); p != it->end()) {
      if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number() ||
          (*p)[0].get<float>() <= 0.0f || (*p)[1].get<float>() < (*p)[0].get<float>())
        return fail(at + ".pitch", "expected [min, max] with 0 < min <= max");
      sound.pitch = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
  }

  const std::string musicPath = directory + "/music.json";
  json m;
  if (!ReadJson(musicPath, m, error)) return false;
  auto failMusic = [&](const std::string& path, const std::string& what) {
    error = musicPath + ": " + path + ": " + what;
    return false;
  };
  const auto t = m.find("tracks");
  if (t != m.end() && !t->is_object()) return failMusic("tracks", "expected an object of tracks by name");
  const json& trackList = t == m.end() ? none : *t;
  for (auto it = trackList.begin(); it != trackList.end(); ++it) {
    engine::SoundRecipe recipe;
    if (!engine::SoundRecipe::FromJson(it.value(), musicPath + ": tracks." + it.key(), recipe, error)) return false;
    tracks["Music/" + it.key()] = std::move(recipe);
  }
  if (const auto list = m.find("backgroundMusicReferenceList"); list != m.end()) {
    if (!list->is_array() || !std::all_of(list->begin(), list->end(), isString))
      return failMusic("backgroundMusicReferenceList", "expected a list of track keys, one per age");
    backgroundMusicReferenceList = list->get<std::vector<std::string>>();
  }
  if (const auto saber = m.find("saberMusic"); saber != m.end()) {
    if (!saber->is_string()) return failMusic("saberMusic", "expected a track key");
    saberMusic = saber->get<std::string>();
  }
  for (const std::string& key : backgroundMusicReferenceList)
    if (!tracks.count(key)) return failMusic("backgroundMusicReferenceList", "unknown track '" + key + "'");
  if (!saberMusic.empty() && !tracks.count(saberMusic)) return failMusic("saberMusic", "unknown track '" + saberMusic + "'");
  return true;
}

void SoundBank::Register(engine::TemplateRegistry& registry) const {
  for (int i = 0; i < static_cast<int>(sounds.size()); ++i) {
    const std::string key = AssetKey(static_cast<SFX>(i));
    const Sound& sound = sounds[i];
    // The producer owns its own copy of the recipe through the shared pointer and captures the key
    // and sound by value, so it does not refer back to this bank when it runs later.
    auto recipe = std::make_shared<engine::SoundRecipe>(recipes.at(sound.recipe));
    registry.RegisterAsset(
        key,
        [key, recipe, sound]() -> std::shared_ptr<engine::Asset> {
          return engine::SoundSynth::Clip(key, *recipe, sound.transpose, sound.stretch, SeedOf(key));
        },
        /*offThread*/ true);
  }
  // Tracks have no Sound entry, so they are synthesised with transpose 0 and stretch 1.
  for (const auto& [key, track] : tracks) {
    auto recipe = std::make_shared<engine::SoundRecipe>(track);
    registry.RegisterAsset(
        key, [key, recipe]() -> std::shared_ptr<engine::Asset> { return engine::SoundSynth::Clip(key, *recipe, 0, 1, SeedOf(key)); },
        true);
  }
}
