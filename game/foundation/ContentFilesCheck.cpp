#include "game/foundation/ContentFilesCheck.h"

#include "engine/Log.h"
#include "engine/particles/ParticleLibrary.h"
#include "engine/render/ModelLibrary.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameDataCheck.h"
#include "game/foundation/Particle.h"
#include "game/foundation/Pool.h"
#include "game/units/EffigyType.h"
#include "game/units/ResourceType.h"
#include "game/foundation/ParticleManager.h"
#include "game/foundation/SoundBank.h"
#include "game/meta/MetaItemDatabaseSo.h"
#include "game/units/ToolMotions.h"

namespace fs = std::filesystem;

namespace {

// The models read from the content, named by their folder for the problems found with them.
struct ModelLibraryView {
  const engine::ModelLibrary& models;
  std::string file;
};

// Keeps every warning and error logged while alive as a problem (the readers below log what is
// wrong with a file as they read it, as they do in the game); nothing of it reaches the usual sink.
class LoggedProblems {
 public:
  explicit LoggedProblems(std::vector<std::string>& problems) : level_(engine::Log::Level()) {
    if (level_ > engine::LogLevel::Warning) engine::Log::SetLevel(engine::LogLevel::Warning);
    previous_ = engine::Log::SetSink([&problems](engine::LogLevel level, std::string_view message) {
      if (level >= engine::LogLevel::Warning) problems.emplace_back(message);
    });
  }
  ~LoggedProblems() {
    engine::Log::SetSink(previous_);
    engine::Log::SetLevel(level_);
  }
  LoggedProblems(const LoggedProblems&) = delete;
  LoggedProblems& operator=(const LoggedProblems&) = delete;

 private:
  engine::Log::Sink previous_;
  engine::LogLevel level_;
};

// Every recipe is read, and every model built once: a part naming an unknown model, or models
// that include each other, only show when the mesh is built (as the first spawn of it does).
void CheckModels(const fs::path& folder, engine::ModelLibrary& models) {
  models.LoadDirectory(folder.string());
  for (const std::string& key : models.Keys()) models.GetMesh(key);
}

// Every kind a table names is spawned from the pool named like it, whose template is the model of
// that name: a kind without one would stand in the world with nothing to show and nothing to hit.
template <class E>
void CheckKindModels(const ModelLibraryView& view, const char* table, std::vector<std::string>& problems) {
  for (int i = 0; i < EnumCount<E>(); ++i) {
    const std::string_view name = EnumName(static_cast<E>(i));
    const bool pooled = PoolFromName(name).has_value();
    if (pooled && view.models.Find(std::string(name))) continue;
    problems.push_back(view.file + ": " + table + "[" + std::to_string(i) + "] '" + std::string(name) + "': " +
                       (pooled ? "no model of that name" : "no pool of that name"));
  }
}

// The sounds and music; every sound group has a sound, since a group the game plays without one
// stays silent (and says so).
void CheckSounds(const fs::path& folder, std::vector<std::string>& problems) {
  SoundBank bank;
  std::string error;
  if (!bank.Load(folder.string(), error)) {
    problems.push_back(error);
    return;
  }
  for (int g = 0; g < EnumCount<SFXGROUP>(); ++g) {
    const SFXGROUP group = static_cast<SFXGROUP>(g);
    if (group == SFXGROUP::Default) continue;
    bool member = false;
    for (const SoundBank::Sound& sound : bank.sounds) member = member || sound.group == group;
    if (!member)
      problems.push_back((folder / "sfx.json").string() + ": sounds: no sound is in the group '" +
                         std::string(EnumName(group)) + "'");
  }
}

// The entries file and the recipe of every effect key, each read as the game reads it when the
// effect first plays.
void CheckParticles(const fs::path& folder, std::vector<std::string>& problems) {
  std::vector<Particle> emitOnly;
  std::string error;
  if (!ParticleManager::ReadEmitOnly((folder / "ParticleManager.json").string(), emitOnly, error))
    problems.push_back(error);
  engine::ParticleLibrary library(folder.string());
  for (int i = 0; i < EnumCount<Particle>(); ++i) library.Get(std::string(EnumName(static_cast<Particle>(i))));
}

void CheckMotions(const fs::path& folder, std::vector<std::string>& problems) {
  for (int f = 0; f < ToolMotions::kFamilyCount; ++f) ToolMotions::Load(folder, static_cast<ToolFamily>(f), problems);
}

// The equipment items, which the meta manager reads at start from the raw table the loader kept.
void CheckItems(const GameData& data, std::vector<std::string>& problems) {
  const auto source = data.sources.find("metaItemDatabase");
  const std::string file = source != data.sources.end() ? source->second : "GameData.json";
  if (data.metaItemDatabase.is_null()) {
    problems.push_back(file + ": metaItemDatabase: missing; no item could be equipped");
    return;
  }
  MetaItemDatabaseSo database;
  const std::vector<std::string> errors = MetaItemDatabaseSo::LoadFrom(data.metaItemDatabase, file, database);
  problems.insert(problems.end(), errors.begin(), errors.end());
}

}  // namespace

std::vector<std::string> CheckContentFiles(const GameData* data, const fs::path& contentDir) {
  std::vector<std::string> problems;
  {
    LoggedProblems logged(problems);
    engine::ModelLibrary models;
    CheckModels(contentDir / "models", models);
    if (data) {
      const ModelLibraryView view{models, (contentDir / "models").string()};
      CheckKindModels<ResourceType>(view, "resourceDatabase", problems);
      CheckKindModels<EffigyType>(view, "effigyDatabase", problems);
    }
    engine::SpriteLibrary sprites;
    sprites.LoadDirectory((contentDir / "sprites").string());
    CheckSounds(contentDir / "sounds", problems);
    CheckParticles(contentDir / "particles", problems);
    CheckMotions(contentDir / "motions", problems);
    if (data) {
      CheckItems(*data, problems);
      const std::vector<std::string> texts = CheckLocalizationFiles(*data, contentDir);
      problems.insert(problems.end(), texts.begin(), texts.end());
    } else {
      for (const char* language : {"zh.json", "en.json"})
        ReadLanguageFile(contentDir / "localization" / language, (contentDir / "localization" / language).string(),
                         problems);
    }
  }
  // Files are named from the content folder's own name on, as the tables' problems are.
  const std::string parent = contentDir.parent_path().string();
  if (!parent.empty() && !contentDir.filename().empty()) {
    const std::string prefix = parent + "/";
    for (std::string& problem : problems)
      for (std::size_t at = problem.find(prefix); at != std::string::npos; at = problem.find(prefix, at))
        problem.erase(at, prefix.size());
  }
  return problems;
}
