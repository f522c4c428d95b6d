/*
 * Turns JSON recipe text into model recipes and, on demand, into meshes. Loading handles palettes
 * before models, because a colour reference is replaced by its value the moment a recipe is
 * parsed. The parse methods report problems through Error, carry on where they can, and return
 * false so that the caller drops what failed. GetMesh later walks a recipe with Append, which
 * recurses into nested models, and keeps the result. Load whatever a model refers to before its
 * first GetMesh, since a kept mesh is not rebuilt.
 */
#include "engine/render/ModelLibrary.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/serialization/JsonFolder.h"

namespace engine {

namespace {
// Depth starts at 0 and is refused only above this limit, so nine levels of models can nest and
// the tenth ends a cycle.
constexpr int kMaxNesting = 8;

// A lone number fills all three axes, so a scale of 2 reads as (2, 2, 2). On a bad third element
// the first two are already in `out`, so callers must discard it on false.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
  if (j.is_number()) {
    out = glm::vec3(j.get<float>());
    return true;
  }
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = j[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}
}  // namespace

void ModelLibrary::Error(const std::string& message) {
  errors_.push_back(message);
  Log::Error(message);
}

bool ModelLibrary::LoadDirectory(const std::string& folder) {
  // Palettes of every file first, so a file may use colours named in another.
  std::vector<std::pair<std::string, nlohmann::json>> parsed;
  const JsonFolderRead read = ReadJsonFolder(
      folder, "model recipes", [this](const std::string& message) { Error(message); },
      [&parsed](const std::string& path, nlohmann::json root) { parsed.emplace_back(path, std::move(root)); });
  if (!read.found) return false;
  bool ok = read.ok;
  // The parse call stands before `&& ok` so that an earlier failure cannot short-circuit it away;
  // the remaining files are still parsed and report their own errors.
  for (auto& [source, root] : parsed) ok = ParsePalette(root, source) && ok;
  for (auto& [source, root] : parsed) ok = ParseFile(root, source) && ok;
  if (parsed.empty()) Log::Warning(folder, ": no model recipes found");
  return ok;
}

bool ModelLibrary::LoadText(const std::string& text, const std::string& source) {
  const auto root = ParseJsonObject(text, source, [this](const std::string& message) { Error(message); });
  if (!root) return false;
  const bool ok = ParsePalette(*root, source);
  return ParseFile(*root, source) && ok;
}

bool ModelLibrary::ParsePalette(const nlohmann::json& root, const std::string& source) {
  const auto palette = root.find("palette");
  if (palette == root.end()) return true;
  if (!palette->is_object()) {
    Error(source + ": palette: expected an object of colours");
    return false;
  }
  bool ok = true;
  for (auto it = palette->begin(); it != palette->end(); ++it) {
    glm::vec4 c;
    // A value may itself be "$name", but only of an entry already stored. nlohmann objects iterate
    // in key order, so "b": "$a" resolves within one file while "a": "$b" needs b from an earlier
    // one. A repeated name overwrites the colour for recipes parsed from then on.
    if (ParseColor(it.value(), source + ": palette." + it.key(), c)) palette_[it.key()] = c;
    else ok = false;
  }
  return ok;
}

bool ModelLibrary::ParseFile(const nlohmann::json& root, const std::string& source) {
  bool ok = true;
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "palette" && it.key() != "models" && it.key() != "comment") {
      Error(source + ": " + it.key() + ": unknown field (expected palette, models or comment)");
      ok = false;
    }
  if (!root.contains("models")) return ok;
  const nlohmann::json& models = root["models"];
  if (!models.is_object()) {
    Error(source + ": models: expected an object of recipes by key");
    return false;
  }
  std::vector<std::string> added;
  for (auto it = models.begin(); it != models.end(); ++it) {
    ModelRecipe recipe;
    // Parsed before the duplicate check, so a second definition still has its own mistakes
    // reported, although the first one is kept.
    if (!ParseRecipe(it.key(), it.value(), source, recipe)) {
      ok = false;
      continue;
    }
    if (recipes_.count(it.key())) {
      Error(source + ": models." + it.key() + ": defined twice (also in " + recipes_[it.key()].source + ")");
      ok = false;
      continue;
    }
    recipes_[it.key()] = std::move(recipe);
    added.push_back(it.key());
  }
  return ok;
}

bool ModelLibrary::ParseColor(const nlohmann::json& j, const std::string& where, glm::vec4& out) {
  if (!j.is_string()) {
    Error(where + ": expected a colour (\"#rrggbb\", \"#rrggbbaa\" or \"$palette-name\")");
    return false;
  }
  const std::string s = j.get<std::string>();
  if (!s.empty() && s[0] == '$') {
    const auto it = palette_.find(s.substr(1));
    if (it == palette_.end()) {
      Error(where + ": unknown palette colour '" + s.substr(1) + "'");
      return false;
    }
    out = it->second;
    return true;
  }
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
    Error(where + ": expected a colour (\"#rrggbb\", \"#rrggbbaa\" or \"$palette-name\"), got '" + s + "'");
    return false;
  }
  float channels[4] = {1, 1, 1, 1};
  // Two digits per channel after the '#': seven characters give three rounds and leave alpha at 1,
  // nine give four. "#8a5a32" reads as 138, 90 and 50, or about 0.54, 0.35 and 0.20 after the
  // division.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned value = 0;
    const char* first = s.data() + 1 + i * 2;
    const auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops at the first character that is no digit without failing, so "1g" yields 1;
    // the pointer check rejects it.
    if (ec != std::errc() || ptr != first + 2) {
      Error(where + ": bad hexadecimal digits in '" + s + "'");
      return false;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// A single colour becomes a list of one. Clearing `out` removes the part's default white, so a
// failure can leave it empty; ParseRecipe then drops the part, and Append can rely on a non-empty
// list.
bool ModelLibrary::ParseColors(const nlohmann::json& j, const std::string& where, std::vector<glm::vec4>& out) {
  out.clear();
  if (j.is_array()) {
    if (j.empty()) {
      Error(where + ": expected at least one colour");
      return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      glm::vec4 c;
      if (!ParseColor(j[i], where + "[" + std::to_string(i) + "]", c)) return false;
      out.push_back(c);
    }
    return true;
  }
  glm::vec4 c;
  if (!ParseColor(j, where, c)) return false;
  out.push_back(c);
  return true;
}

// A bad field clears `ok` but the loop goes on, so one load lists many mistakes; ParseFile then
// discards the entire recipe. The comma expressions report the error and yield the false that is
// assigned.
bool ModelLibrary::ParseRecipe(const std::string& key, const nlohmann::json& j, const std::string& source,
                               ModelRecipe& out) {
  const std::string at = source + ": models." + key;
  if (!j.is_object()) {
    Error(at + ": expected an object");
    return false;
  }
  out.key = key;
  out.source = source;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& field = it.key();
    const nlohmann::json& v = it.value();
    if (field == "name") {
      if (v.is_string()) out.name = v.get<std::string>();
      else ok = (Error(at + ".name: expected a string"), false);
    } else if (field == "shadow") {
      if (v.is_number() && v.get<float>() >= 0.0f) out.shadowRadius = v.get<float>();
      else ok = (Error(at + ".shadow: expected a radius of zero or more"), false);
    } else if (field == "transparent") {
      if (v.is_boolean()) out.transparent = v.get<bool>();
      else ok = (Error(at + ".transparent: expected true or false"), false);
    } else if (field == "anchors") {
      if (!v.is_object()) {
        ok = (Error(at + ".anchors: expected an object of points"), false);
        continue;
      }
      for (auto a = v.begin(); a != v.end(); ++a) {
        glm::vec3 p;
        if (ReadVec3(a.value(), p)) out.anchors[a.key()] = p;
        else ok = (Error(at + ".anchors." + a.key() + ": expected [x, y, z]"), false);
      }
    } else if (field == "parts") {
      if (!v.is_array() || v.empty()) {
        ok = (Error(at + ".parts: expected a non-empty list of parts"), false);
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string pat = at + ".parts[" + std::to_string(i) + "]";
        const nlohmann::json& p = v[i];
        if (!p.is_object()) {
          ok = (Error(pat + ": expected an object"), false);
          continue;
        }
        ModelRecipe::Part part;
        bool partOk = true;
        if (!p.contains("shape") && !p.contains("model")) partOk = (Error(pat + ": expected a shape or a model"), false);
        for (auto f = p.begin(); f != p.end(); ++f) {
          const std::string& name = f.key();
          const nlohmann::json& fv = f.value();
          if (name == "shape") {
            if (!fv.is_string() || !MeshBuilder::ParseShape(fv.get<std::string>(), part.shape))
              partOk = (Error(pat + ".shape: expected one of box, cylinder, cone, sphere, plane, torus, wedge, disc"), false);
          } else if (name == "model") {
            // Only the type is checked here. The key is looked up in Append when a mesh is built,
            // so a recipe may name a model that is loaded after it.
            if (fv.is_string()) part.model = fv.get<std::string>();
            else partOk = (Error(pat + ".model: expected a model key"), false);
          } else if (name == "offset" || name == "rotation" || name == "scale") {
            glm::vec3& target = name == "offset" ? part.offset : name == "rotation" ? part.rotation : part.scale;
            if (!ReadVec3(fv, target)) partOk = (Error(pat + "." + name + ": expected [x, y, z] or one number"), false);
          } else if (name == "color") {
            if (!ParseColors(fv, pat + ".color", part.colors)) partOk = false;
          } else if (name == "segments") {
            if (fv.is_number_integer() && fv.get<int>() >= 3 && fv.get<int>() <= 48) part.segments = fv.get<int>();
            else partOk = (Error(pat + ".segments: expected a whole number from 3 to 48"), false);
          } else {
            partOk = (Error(pat + "." + name + ": unknown field (expected shape, model, offset, rotation, scale, color, segments)"), false);
          }
        }
        if (partOk) out.parts.push_back(std::move(part));
        ok = ok && partOk;
      }
    } else if (field != "comment") {
      ok = (Error(at + "." + field + ": unknown field (expected name, parts, anchors, shadow, transparent)"), false);
    }
  }
  // Bad parts are left out of the list and can leave it empty; testing `ok` keeps this message for
  // recipes with no other error.
  if (out.parts.empty() && ok) {
    Error(at + ": expected parts");
    ok = false;
  }
  return ok;
}

const ModelRecipe* ModelLibrary::Find(const std::string& key) const {
  const auto it = recipes_.find(key);
  return it == recipes_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(recipes_.size());
  for (const auto& [k, r] : recipes_) keys.push_back(k);
  return keys;
}

bool ModelLibrary::Append(const ModelRecipe& recipe, int age, const glm::mat4& placement, const glm::vec4& tint,
                          MeshBuilder& builder, int depth) {
  if (depth > kMaxNesting) {
    Error(recipe.source + ": models." + recipe.key + ": models include each other too deeply (a cycle?)");
    return false;
  }
  bool ok = true;
  for (const ModelRecipe::Part& part : recipe.parts) {
    // Ages outside the list fall to its ends: with three colours, age 5 picks index 2 and age -1
    // picks 0. The subtraction needs a non-empty list, which parsing and the default guarantee.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(std::max(age, 0)), part.colors.size() - 1);
    const glm::vec4 colour = part.colors[index] * tint;
    // A vertex is scaled first, then rotated, then moved by the offset, all inside the parent's
    // space. A parent scaled by 2 therefore doubles this part's offset too.
    glm::mat4 m = glm::translate(placement, part.offset) * glm::mat4_cast(Transform::EulerToQuat(part.rotation));
    m = glm::scale(m, part.scale);
    if (!part.model.empty()) {
      const ModelRecipe* inner = Find(part.model);
      if (!inner) {
        Error(recipe.source + ": models." + recipe.key + ": part uses unknown model '" + part.model + "'");
        ok = false;
        continue;
      }
      // The colour already holds the tint so far, so tints multiply down the levels: 0.5 inside
      // 0.5 gives 0.25. The part's segments are not passed on; inner parts use their own.
      ok = Append(*inner, age, m, colour, builder, depth + 1) && ok;
    } else {
      builder.Add(part.shape, m, colour, part.segments);
    }
  }
  return ok;
}

std::shared_ptr<const Mesh> ModelLibrary::GetMesh(const std::string& key, int age) {
  const ModelRecipe* recipe = Find(key);
  if (!recipe) return nullptr;
  // Clamped before the lookup so that a key has at most 16 cache entries and ages past 15 share
  // one.
  age = std::clamp(age, 0, 15);
  auto& slot = meshes_[{key, age}];
  if (!slot) {
    MeshBuilder builder;
    // Append has already recorded any errors, and the parts that did resolve still go into the
    // mesh.
    Append(*recipe, age, glm::mat4(1.0f), glm::vec4(1.0f), builder, 0);
    slot = builder.Build();
  }
  return slot;
}

// Only the recipe's own anchors are searched, not those of models it nests; `out` is left
// untouched on false.
bool ModelLibrary::Anchor(const std::string& key, const std::string& anchor, glm::vec3& out) const {
  const ModelRecipe* recipe = Find(key);
  if (!recipe) return false;
  const auto it = recipe->anchors.find(anchor);
  if (it == recipe->anchors.end()) return false;
  out = it->second;
  return true;
}

bool ModelLibrary::IsTransparent(const std::string& key) const {
  const ModelRecipe* recipe = Find(key);
  return recipe && recipe->transparent;
}

// Not const because it may have GetMesh build and keep the mesh. A footprint of 2 by 1 gives 0.5 *
// 2 * 1.1 = 1.1: half the longer side plus a tenth, height ignored.
float ModelLibrary::ShadowRadius(const std::string& key, int age) {
  const ModelRecipe* recipe = Find(key);
  if (!recipe) return 0.0f;
  if (recipe->shadowRadius > 0.0f) return recipe->shadowRadius;
  const auto mesh = GetMesh(key, age);
  if (!mesh) return 0.0f;
  const glm::vec3 size = mesh->BoundsMax() - mesh->BoundsMin();
  return 0.5f * std::max(size.x, size.z) * 1.1f;
}

}  // namespace engine
