#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class RectTransform;

// Overrides a child's size in a layout group. Negative values mean "not set".
class LayoutElement : public Component {
 public:
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  /// Share of the spare room along the group's axis (when the group expands children).
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
  bool ignoreLayout = false;
};

// Arranges the active children of its object in a row, a column or a grid, from the top-left
// corner of its rectangle inset by the padding. The UI system applies every group before it
// draws or hit-tests, parents before children.
class LayoutGroup : public Component {
 public:
  enum class Kind { Horizontal, Vertical, Grid };

  Kind kind = Kind::Vertical;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  /// Gap between children (x and y for grids).
  glm::vec2 spacing{0.0f};
  /// Where the block of children sits when it is smaller than the group.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  /// Rows and columns set their children's size along each axis (preferred size, plus the spare
  /// room when expanding); otherwise children keep their own size.
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool expandChildWidth = false;
  bool expandChildHeight = false;
  /// Grid cells.
  glm::vec2 cellSize{100.0f};
  /// Grid columns; 0 fits as many as the width allows.
  int columns = 0;

  void Apply();

 private:
  void ApplyLine(int axis);
  void ApplyGrid();
};

}  // namespace engine
