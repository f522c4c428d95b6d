/*
 * Turns the authored sound and music descriptions into assets synthesised on demand. Load reads
 * the effects file first and the music file second; within each, the recipes are stored before the
 * names that refer to them are checked. Register then walks the filled tables and hands the
 * registry one producer per effect and per track. Load has to succeed before Register, which looks
 * recipes up by name and counts on those checks. SeedOf ties the noise of a clip to its asset key,
 * so renaming a key changes the seed.
 */
#include "game/foundation/SoundBank.h"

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
  // Returns false so that a check can report and leave in one statement. It prefixes the effects
  // path, which is why the music checks below build their messages themselves.
  auto fail = [&](const std::string& path, const std::string& what) {
    error = sfxPath + ": " + path + ": " + what;
    return false;
  };
  // An absent key keeps the value the member already has.
  if (auto it = j.find("shotInterval"); it != j.end()) {
    if (!it->is_number() || it->get<float>() < 0.0f) return fail("shotInterval", "expected seconds >= 0");
    shotInterval = it->get<float>();
  }
  // value() returns a copy, and binding it to a const reference keeps that copy alive for the
  // loop. A missing section becomes an empty object, so the loop does nothing.
  const json& r = j.value("recipes", json::object());
  for (auto it = r.begin(); it != r.end(); ++it) {
    engine::SoundRecipe recipe;
    if (!engine::SoundRecipe::FromJson(it.value(), sfxPath + ": recipes." + it.key(), recipe, error)) return false;
    recipes[it.key()] = std::move(recipe);
  }
  const json& s = j.value("sounds", json::object());
  // Sized to the enumeration up front, because the index into sounds is the SFX value itself.
  sounds.assign(EnumCount<SFX>(), Sound{});
  // Walking the enumeration rather than the file means a key without an entry is an error, while
  // an entry whose name matches no key is ignored.
  for (int i = 0; i < EnumCount<SFX>(); ++i) {
    const std::string name(EnumName(static_cast<SFX>(i)));
    const std::string at = "sounds." + name;
    auto it = s.find(name);
    if (it == s.end() || !it->is_object()) return fail(at, "missing entry for this sound");
    Sound& sound = sounds[i];
    sound.recipe = it->value("recipe", std::string());
    // Register calls recipes.at with this name, which would throw for an unknown one.
    if (!recipes.count(sound.recipe)) return fail(at + ".recipe", "unknown recipe '" + sound.recipe + "'");
    sound.transpose = it->value("transpose", 0.0f);
    sound.stretch = it->value("stretch", 1.0f);
    sound.volume = it->value("volume", 1.0f);
    sound.ui = it->value("ui", false);
    const std::string group = it->value("group", std::string("Default"));
    auto g = EnumFromName<SFXGROUP>(group);
    if (!g) return fail(at + ".group", "unknown group '" + group + "'");
    sound.group = *g;
    // The shape is tested before the numbers are read. Equal ends are allowed: [1, 1] passes and
    // gives a fixed pitch, while [1.2, 0.9] fails because max is below min.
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
  const json& t = m.value("tracks", json::object());
  for (auto it = t.begin(); it != t.end(); ++it) {
    engine::SoundRecipe recipe;
    if (!engine::SoundRecipe::FromJson(it.value(), musicPath + ": tracks." + it.key(), recipe, error)) return false;
    // Stored under the full asset key, so the background list and saberMusic must carry the prefix
    // too: "Music/Age1", not "Age1".
    tracks["Music/" + it.key()] = std::move(recipe);
  }
  backgroundMusicReferenceList = m.value("backgroundMusicReferenceList", std::vector<std::string>{});
  saberMusic = m.value("saberMusic", std::string());
  for (const std::string& key : backgroundMusicReferenceList)
    if (!tracks.count(key)) {
      error = musicPath + ": backgroundMusicReferenceList: unknown track '" + key + "'";
      return false;
    }
  // An empty name means no track was given and is accepted.
  if (!saberMusic.empty() && !tracks.count(saberMusic)) {
    error = musicPath + ": saberMusic: unknown track '" + saberMusic + "'";
    return false;
  }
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
