#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Sprite.h"

namespace engine {

class Font;

// Icons and UI sprites drawn from recipes in content/sprites/*.json, so no image files ship:
//   {"sprites": {"coin": {"size": [64, 64], "border": 0, "parts": [
//       {"shape": "disc", "color": "#ffca28"},
//       {"shape": "ring", "color": "#e0a000", "width": 0.12},
//       {"shape": "glyph", "text": "★", "color": "#fff59d", "box": [0.2, 0.2, 0.6, 0.6]}]}}}
// Shapes: disc, ring, box, roundbox (corner "radius" as a fraction of the smaller side),
// triangle (pointing up), glyph (a character of the UI font). "box" is the part's rectangle as
// fractions of the sprite (x, y from the bottom-left, width, height); the whole sprite by default.
// "rotation" turns a part about its centre (degrees, counter-clockwise).
class SpriteLibrary {
 public:
  /// Loads every .json file of the folder. Bad recipes are reported (file, key path, what was
  /// expected) and skipped. False on any error.
  bool LoadDirectory(const std::string& folder);
  bool LoadText(const std::string& text, const std::string& source);

  /// Draws every recipe; glyph parts need `font` (without one they are left out). Call again after
  /// the font changes.
  void Build(Font* font);
  /// The sprite drawn for `name`, or null when there is no such recipe (or Build was not called).
  const Sprite* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Part {
    enum class Shape { Disc, Ring, Box, RoundBox, Triangle, Glyph } shape = Shape::Box;
    glm::vec4 color{1.0f};
    glm::vec4 box{0, 0, 1, 1};
    float width = 0.1f;
    float radius = 0.2f;
    float rotation = 0.0f;
    std::u32string text;
  };
  struct Recipe {
    glm::ivec2 size{64, 64};
    float border = 0.0f;
    std::vector<Part> parts;
  };
  bool Parse(const nlohmann::json& root, const std::string& source);
  void Error(const std::string& message);

  std::map<std::string, Recipe, std::less<>> recipes_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::vector<std::string> errors_;
};

}  // namespace engine
