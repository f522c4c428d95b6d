#pragma once
// The window or device screen as the UI lays itself out on it: size in pixels and the safe area
// (the part no notch, rounded corner or system bar covers). The window backend reports changes;
// headless runs keep the portrait phone screen below.

namespace engine {

/// A rectangle in pixels from the bottom-left corner.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool operator==(const ScreenRect&) const = default;
};

class Screen {
 public:
  static int Width();
  static int Height();
  /// The device's own safe area; the whole screen when the device reports none.
  static ScreenRect SafeArea();
  /// Called by the window backend on a resize (and by tests). A safe area of zero size means the
  /// whole screen.
  static void Set(int width, int height, ScreenRect safeArea = {});
};

}  // namespace engine
