#pragma once
// Tells the layout where the screen is safe to draw on, and when that changes (rotation, resize).
// On tall phones the ads bridge turns on a simulated notch so the layout leaves the same room as on
// a notched device.
#include <functional>

#include "engine/Component.h"
#include "engine/Screen.h"

class SafeAreaManager : public engine::Component {
 public:
  enum class SimDevice { None = 0, iPhoneXsMax = 1 };
  using Listener = std::function<void(const engine::ScreenRect& safeArea)>;
  using ListenerId = int;

  /// The notched phone's safe area in fractions of the screen (x, y, width, height): portrait, landscape.
  static constexpr engine::ScreenRect NSA_iPhoneXsMax[2] = {
      {0.0f, 0.04187192f, 1.0f, 0.9039409f},
      {0.04910714f, 0.05072464f, 0.9017857f, 0.9492754f},
  };

  /// The simulated device; `None` uses the device's own safe area.
  static SimDevice Sim();
  static void SetSim(SimDevice device);

  /// The safe area in pixels: the device's own, or the simulated one scaled to the screen.
  static engine::ScreenRect GetSafeArea();

  /// Called with the new safe area after every change. Listeners may add or remove listeners
  /// while being called; the change reaches the ones registered when it was found.
  static ListenerId AddOnSafeAreaChanged(Listener listener);
  static void RemoveOnSafeAreaChanged(ListenerId id);

  /// Compares the safe area and screen size with the last report and reports when either changed.
  /// Runs after every frame.
  void CheckSafeArea();

 protected:
  void LateUpdate() override { CheckSafeArea(); }

 private:
  engine::ScreenRect _lastSafeArea{};
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};
