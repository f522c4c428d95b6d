/*
 * Reads sprite recipes from JSON and paints them into bitmaps. Loading and drawing are separate
 * steps: the load calls check recipes and gather them in recipes_, then Build draws each of them,
 * part by part, into sprites_, where Find looks them up. Recipes loaded after a Build therefore
 * stay invisible to Find until the next one. Problems in the input are collected in errors_ and
 * logged, and a bad recipe does not stop the others from loading.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/serialization/JsonFolder.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// The edge is blended over one pixel: a distance of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance (in pixels, negative inside) from point p to a shape in its box.
float ShapeDistance(int shape, const glm::vec2& p, const glm::vec2& centre, const glm::vec2& half, float width, float radius) {
  const glm::vec2 d = p - centre;
  // The labels are the numeric values of Part::Shape, so the enum's order must match them. Glyph
  // never gets here, because Build takes its coverage from the glyph's bitmap.
  switch (shape) {
    case 0:  // disc (an ellipse in a non-square box, measured in the smaller half)
    case 1: {
      const float r = std::min(half.x, half.y);
      // Squeezes the longer axis so that the ellipse becomes a circle of radius r. For halves of
      // 20 and 10, the edge point at x = 20 maps to 10. The lower limit avoids dividing by a zero
      // half.
      const glm::vec2 q = d * (r / glm::max(half, glm::vec2(1e-3f)));
      const float disc = glm::length(q) - r;
      if (shape == 0) return disc;
      // The band lies wholly inside the disc's edge, and width is a fraction of r. With r = 32 and
      // width 0.12 it is 3.84 pixels thick, and the distance is taken from its middle line, 1.92
      // pixels in.
      return std::abs(disc + width * r * 0.5f) - width * r * 0.5f;
    }
    case 2: {  // box
      const glm::vec2 q = glm::abs(d) - half;
      // The first term is the distance for points outside, the second the negative depth for
      // points inside; one of them is zero in either case.
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
    }
    case 3: {  // rounded box
      const float r = radius * std::min(half.x, half.y);
      // Measures against a box shrunk by the corner radius; subtracting r at the end grows it back
      // with round corners. A half size of 32 with radius 0.2 gives corners of 6.4 pixels.
      const glm::vec2 q = glm::abs(d) - half + glm::vec2(r);
      return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    default: {  // triangle pointing up: the largest distance to its three edges
      // The corners run counter-clockwise with y up, which makes the normals below point outwards.
      // Reversing the order would flip the sign of the distance.
      const glm::vec2 a(-half.x, -half.y), b(half.x, -half.y), c(0.0f, half.y);
      auto edge = [&](glm::vec2 e0, glm::vec2 e1) {
        const glm::vec2 n = glm::normalize(glm::vec2(e1.y - e0.y, e0.x - e1.x));
        return glm::dot(d - e0, n);
      };
      return std::max({edge(a, b), edge(b, c), edge(c, a)});
    }
  }
}
}  // namespace

// Messages add up over all loads; nothing here clears the list.
void SpriteLibrary::Error(const std::string& message) {
  errors_.push_back(message);
  Log::Error(message);
}

bool SpriteLibrary::LoadDirectory(const std::string& folder) {
  bool parsed = true;
  // Parse is called before the earlier result is tested, so one bad file does not keep the
  // following ones from being read.
  const JsonFolderRead read = ReadJsonFolder(
      folder, "sprite recipes", [this](const std::string& message) { Error(message); },
      [this, &parsed](const std::string& path, nlohmann::json root) { parsed = Parse(root, path) && parsed; });
  return read.ok && parsed;
}

bool SpriteLibrary::LoadText(const std::string& text, const std::string& source) {
  const auto root = ParseJsonObject(text, source, [this](const std::string& message) { Error(message); });
  return root && Parse(*root, source);
}

// Each recipe is judged on its own and stored only if all its fields are good, while ok remembers
// any failure for the return value. The comma expressions report a message and yield false in one
// step.
bool SpriteLibrary::Parse(const nlohmann::json& root, const std::string& source) {
  bool ok = true;
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "sprites" && it.key() != "comment") ok = (Error(source + ": " + it.key() + ": unknown field (expected sprites or comment)"), false);
  const auto sprites = root.find("sprites");
  // A file without sprites adds nothing and is not an error in itself.
  if (sprites == root.end()) return ok;
  if (!sprites->is_object()) {
    Error(source + ": sprites: expected an object of recipes by name");
    return false;
  }
  static const std::map<std::string, Part::Shape> kShapes = {{"disc", Part::Shape::Disc},         {"ring", Part::Shape::Ring},
                                                             {"box", Part::Shape::Box},           {"roundbox", Part::Shape::RoundBox},
                                                             {"triangle", Part::Shape::Triangle}, {"glyph", Part::Shape::Glyph}};
  for (auto it = sprites->begin(); it != sprites->end(); ++it) {
    const std::string at = source + ": sprites." + it.key();
    const nlohmann::json& j = it.value();
    Recipe r;
    bool good = j.is_object();
    if (!good) Error(at + ": expected an object");
    // A value that is not an object starts at its end, so the loop is skipped.
    for (auto f = good ? j.begin() : j.end(); f != j.end(); ++f) {
      const nlohmann::json& v = f.value();
      if (f.key() == "size") {
        if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer() && v[0].get<int>() >= 4 &&
            v[1].get<int>() >= 4 && v[0].get<int>() <= 512 && v[1].get<int>() <= 512)
          r.size = {v[0].get<int>(), v[1].get<int>()};
        else
          good = (Error(at + ".size: expected [width, height] in pixels, 4 to 512"), false);
      } else if (f.key() == "border") {
        if (v.is_number() && v.get<float>() >= 0.0f) r.border = v.get<float>();
        else good = (Error(at + ".border: expected a number of pixels"), false);
      } else if (f.key() == "parts") {
        if (!v.is_array() || v.empty()) {
          good = (Error(at + ".parts: expected a non-empty list of parts"), false);
          continue;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
          const std::string pat = at + ".parts[" + std::to_string(i) + "]";
          Part part;
          if (!v[i].is_object() || !v[i].contains("shape")) {
            good = (Error(pat + ": expected an object with a shape"), false);
            continue;
          }
          for (auto p = v[i].begin(); p != v[i].end(); ++p) {
            const nlohmann::json& pv = p.value();
            if (p.key() == "shape") {
              const auto s = pv.is_string() ? kShapes.find(pv.get<std::string>()) : kShapes.end();
              if (s != kShapes.end()) part.shape = s->second;
              else good = (Error(pat + ".shape: expected one of disc, ring, box, roundbox, triangle, glyph"), false);
            } else if (p.key() == "color") {
              if (!pv.is_string() || !ParseHtmlColor(pv.get<std::string>(), part.color))
                good = (Error(pat + ".color: expected \"#rrggbb\" or \"#rrggbbaa\""), false);
            } else if (p.key() == "box") {
              bool boxOk = pv.is_array() && pv.size() == 4;
              for (std::size_t k = 0; boxOk && k < 4; ++k) boxOk = pv[k].is_number();
              if (boxOk) part.box = {pv[0].get<float>(), pv[1].get<float>(), pv[2].get<float>(), pv[3].get<float>()};
              else good = (Error(pat + ".box: expected [x, y, width, height] as fractions of the sprite"), false);
            } else if (p.key() == "width" || p.key() == "radius" || p.key() == "rotation") {
              if (pv.is_number()) (p.key() == "width" ? part.width : p.key() == "radius" ? part.radius : part.rotation) = pv.get<float>();
              else good = (Error(pat + "." + p.key() + ": expected a number"), false);
            } else if (p.key() == "text") {
              if (pv.is_string() && !pv.get<std::string>().empty()) part.text = DecodeUtf8(pv.get<std::string>());
              else good = (Error(pat + ".text: expected a character"), false);
            } else {
              good = (Error(pat + "." + p.key() + ": unknown field (expected shape, color, box, width, radius, rotation, text)"), false);
            }
          }
          // Tested after the whole part has been read, as shape and text are separate fields. A
          // faulty part is still added below, but good is false by then and the recipe is dropped.
          if (part.shape == Part::Shape::Glyph && part.text.empty()) good = (Error(pat + ": a glyph needs its text"), false);
          r.parts.push_back(part);
        }
      } else if (f.key() != "comment") {
        good = (Error(at + "." + f.key() + ": unknown field (expected size, border, parts)"), false);
      }
    }
    // Skipped once something has failed, so a recipe whose parts were refused is not also reported
    // as having none.
    if (good && r.parts.empty()) good = (Error(at + ": expected parts"), false);
    // Names are shared by all loaded files, and the first definition stays in force.
    if (good && recipes_.count(it.key())) good = (Error(at + ": defined twice"), false);
    if (good) recipes_[it.key()] = std::move(r);
    ok = ok && good;
  }
  return ok;
}

// Starts from an empty map, so pointers obtained from Find before this call must not be used
// afterwards. Copies of a Sprite keep their bitmap alive through its shared pointer.
void SpriteLibrary::Build(Font* font) {
  sprites_.clear();
  for (const auto& [name, recipe] : recipes_) {
    auto bitmap = std::make_shared<Bitmap>(recipe.size.x, recipe.size.y);
    const glm::vec2 size(recipe.size);
    for (const Part& part : recipe.parts) {
      // Fractions become pixels with y up: the box [0.2, 0.2, 0.6, 0.6] in a 64 by 64 sprite
      // starts at 12.8, extends 38.4 and has its centre at 32.
      const glm::vec2 lo = glm::vec2(part.box.x, part.box.y) * size, extent = glm::vec2(part.box.z, part.box.w) * size;
      const glm::vec2 centre = lo + extent * 0.5f, half = extent * 0.5f;
      const float a = glm::radians(part.rotation), ca = std::cos(a), sa = std::sin(a);
      std::shared_ptr<Bitmap> glyph;
      if (part.shape == Part::Shape::Glyph) {
        if (!font) continue;
        // Only the first character of the text is drawn, at the box's smaller side in whole pixels
        // but no less than 4. When there is no font or no bitmap, just this part is left out.
        glyph = font->GlyphBitmap(part.text[0], std::max(4, static_cast<int>(std::min(extent.x, extent.y))));
        if (!glyph) continue;
      }
      for (int y = 0; y < recipe.size.y; ++y)
        for (int x = 0; x < recipe.size.x; ++x) {
          // Pixel centre in sprite space (y up), turned back by the part's rotation.
          const glm::vec2 p(static_cast<float>(x) + 0.5f, size.y - static_cast<float>(y) - 0.5f);
          const glm::vec2 d = p - centre;
          // Turning the pixel instead of the shape lets the distance functions ignore rotation. At
          // 90 degrees a pixel straight above the centre samples the shape's right side, which is
          // a counter-clockwise turn.
          const glm::vec2 q = centre + glm::vec2(ca * d.x + sa * d.y, -sa * d.x + ca * d.y);
          float coverage = 0.0f;
          if (glyph) {
            // The glyph fitted into the box, keeping its shape.
            const float scale = std::min(extent.x / static_cast<float>(glyph->Width()), extent.y / static_cast<float>(glyph->Height()));
            const glm::vec2 g = (q - centre) / scale + glm::vec2(glyph->Width(), glyph->Height()) * 0.5f;
            // Bitmap rows run from the top while g.y points up, hence the flipped row. The glyph's
            // alpha serves as its coverage.
            coverage = static_cast<float>(glyph->At(static_cast<int>(g.x), glyph->Height() - 1 - static_cast<int>(std::floor(g.y))).a) / 255.0f;
          } else {
            coverage = Coverage(ShapeDistance(static_cast<int>(part.shape), q, centre, half, part.width, part.radius));
          }
          // Parts are blended in list order, so each one goes onto the result of those before it.
          if (coverage > 0.0f) bitmap->Blend(x, y, part.color, coverage);
        }
    }
    // The single border number applies to all four sides.
    sprites_[name] = Sprite::Whole(bitmap, glm::vec4(recipe.border));
  }
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  // The map's transparent comparison lets a string_view be looked up without building a string.
  const auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

// Taken from the recipes, so the names are complete even before Build, and sorted because the map
// is.
std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, r] : recipes_) names.push_back(name);
  return names;
}

}  // namespace engine
