/*
 * Builds a hidden exit dialog when the component awakes, then drives it from one flag. Show and
 * Hide set the flag and the time factor at once, while LateUpdate later copies the flag to the
 * view's active state. The Back key and the Continue button end in the same method, and quitting
 * saves before it asks the scene to end.
 */
#include "game/channel/ExitPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/SaveManagerCore.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/UiBuild.h"

namespace {

// Canvas units of the portrait layout.
constexpr glm::vec2 kDialogSize{840.0f, 560.0f};
// Two buttons and the gap take 340 + 40 + 340 = 720 of the dialog's 840 units, which leaves 60 at
// each side.
constexpr glm::vec2 kButtonSize{340.0f, 130.0f};
constexpr float kButtonGap = 40.0f;
constexpr float kButtonBottom = 56.0f;

constexpr glm::vec4 kBackdropColour{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kDialogColour{0.16f, 0.12f, 0.22f, 0.97f};
constexpr glm::vec4 kTitleColour{1.0f, 0.95f, 0.85f, 1.0f};
constexpr glm::vec4 kNoteColour{0.85f, 0.8f, 0.9f, 1.0f};
constexpr glm::vec4 kContinueColour{0.3f, 0.69f, 0.31f, 1.0f};
constexpr glm::vec4 kQuitColour{0.83f, 0.3f, 0.25f, 1.0f};

// `x` places the edge chosen by `pivotX`, measured from the dialog's bottom centre. Continue uses
// pivot 1 at -20 and spans -360 to -20; Quit uses pivot 0 at 20 and spans 20 to 360.
engine::Button& DialogButton(engine::GameObject& dialog, const char* name, float pivotX, float x,
                             const glm::vec4& colour, const char* textKey) {
  engine::GameObject& object = UiChild(dialog, name);
  object.GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {pivotX, 0.0f}, {x, kButtonBottom},
                                                      kButtonSize);
  UiPanel(object, colour, 28);
  engine::Button& button = object.AddComponent<engine::Button>();
  engine::GameObject& label = UiChild(object, "Label");
  label.GetComponent<engine::RectTransform>()->Stretch(12.0f);
  engine::Text& text = UiLabel(label, 48.0f, engine::TextAnchor::MiddleCenter);
  text.SetText(LocalizationLanguage::THIS().GetText(textKey));
  text.SetOutline(true, {0.0f, 0.0f, 0.0f, 0.35f}, 2.0f);
  return button;
}

}  // namespace

void ExitPanel::Awake() { BuildView(); }

void ExitPanel::BuildView() {
  engine::Canvas& canvas = UiScreenCanvas(Owner(), "ExitCanvas", kSortOrder, true);
  // The dimmed screen catches every tap: nothing under the dialog is played while it shows.
  engine::GameObject& backdrop = UiChild(canvas.Owner(), "ExitPanel");
  backdrop.GetComponent<engine::RectTransform>()->Stretch();
  backdrop.AddComponent<engine::Image>().SetColor(kBackdropColour);

  engine::GameObject& dialog = UiChild(backdrop, "Dialog");
  dialog.GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                      kDialogSize);
  UiPanel(dialog, kDialogColour, 36);

  engine::GameObject& titleObject = UiChild(dialog, "Title");
  // The anchors span the dialog's width, so -80 is relative: 840 - 80 = 760 units. The title
  // covers 56 to 186 below the top edge, and the note starts at 196.
  titleObject.GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -56.0f},
                                                           {-80.0f, 130.0f});
  engine::Text& titleText = UiLabel(titleObject, 60.0f, engine::TextAnchor::MiddleCenter, kTitleColour);
  titleText.SetText(LocalizationLanguage::THIS().GetText("tuichuyouxi"));

  engine::GameObject& note = UiChild(dialog, "Note");
  note.GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -196.0f},
                                                    {-80.0f, 110.0f});
  UiLabel(note, 40.0f, engine::TextAnchor::MiddleCenter, kNoteColour)
      .SetText(LocalizationLanguage::THIS().GetText("jindubaocun"));

  engine::Button& resume = DialogButton(dialog, "Continue", 1.0f, -kButtonGap * 0.5f, kContinueColour, "jixuyouxi");
  engine::Button& quit = DialogButton(dialog, "Quit", 0.0f, kButtonGap * 0.5f, kQuitColour, "tuichu");
  // The listeners hold a handle instead of `this`, so a click that comes after the panel is
  // destroyed does nothing.
  const engine::Handle<ExitPanel> self(this);
  resume.AddListener([self] {
    if (ExitPanel* exit = self.Get()) exit->OnClickContinue();
  });
  quit.AddListener([self] {
    if (ExitPanel* exit = self.Get()) exit->OnClickQuit();
  });

  panel = backdrop.GetHandle();
  btnContinue = &resume;
  btnQuit = &quit;
  title = &titleText;
  // Starts inactive to agree with `shown_`, which is false at first.
  backdrop.SetActive(false);
}

void ExitPanel::Show() {
  shown_ = true;
  ApplyTimeScale(0.0f);
}

void ExitPanel::Hide() {
  shown_ = false;
  ApplyTimeScale(1.0f);
}

void ExitPanel::ApplyTimeScale(float value) {
  // The call below takes no argument, so the new factor must be stored first.
  TimeScale = value;
  GameManager::UpdateTimeScaleImmediate();
}

void ExitPanel::OnClickContinue() { Hide(); }

// Does not hide the dialog: the flag stays set and the world stays paused while the quit request
// is pending. A missing save manager is logged but does not block quitting.
void ExitPanel::OnClickQuit() {
  if (SaveManagerCore* saves = SaveManagerCore::THIS) {
    saves->SaveAll();
  } else {
    engine::Log::Warning("ExitPanel: no save manager; quitting without saving");
  }
  engine::Log::Info("ExitPanel: the player quit");
  GetScene().RequestQuit();
}

bool ExitPanel::OnBackKey() {
  if (shown_)
    OnClickContinue();
  else
    Show();
  return true;
}

void ExitPanel::LateUpdate() {
  engine::GameObject* view = panel.Get();
  // Acts only on a difference, so a Show and Hide within one frame leave the view untouched.
  if (view && view->ActiveSelf() != shown_) view->SetActive(shown_);
}
