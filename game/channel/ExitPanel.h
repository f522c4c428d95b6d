#pragma once
// The game's own exit dialog, opened by the Back key: Continue returns to the game, Quit saves
// everything and ends the program. The world waits while it shows (its factor of the time scale is
// 0). The model (shown or not, the two choices) runs headless; the view, a dimmed screen with the
// dialog on a canvas above every other screen, only reads it and forwards the two buttons.
// The channel's own exit dialog and the native ad inside this one come with the channel bridge.
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"

class ExitPanel : public Singleton<ExitPanel> {
 public:
  /// Above the menus and the loading screen, under the toast line.
  static constexpr int kSortOrder = 1050;

  /// This dialog's factor of the world's time scale: 0 while it shows, 1 otherwise.
  float TimeScale = 1.0f;

  bool Shown() const { return shown_; }
  /// Shows the dialog and pauses the world at once.
  void Show();
  /// Hides it and gives the world its time back at once.
  void Hide();
  /// Quit: saves the player and the world, then asks the program to end.
  void OnClickQuit();
  /// Continue: back to the game.
  void OnClickContinue();

  // The view.
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Button> btnContinue;
  engine::Handle<engine::Button> btnQuit;
  engine::Handle<engine::Text> title;

 protected:
  void Awake() override;
  void LateUpdate() override;
  /// Back opens the dialog, and on an open dialog means Continue.
  bool OnBackKey() override;

 private:
  void BuildView();
  void ApplyTimeScale(float value);

  bool shown_ = false;
};
