#pragma once
#include <string>
#include <vector>

// An authored note shown to designers next to the assets it explains; the game never reads it.
struct Readme {
  struct Section {
    std::string heading;
    std::string text;
    /// Shown as a link to `url` when both are set.
    std::string linkText;
    std::string url;
  };

  std::vector<Section> sections;
};
