#pragma once
// The progress bar floating over a unit: a fill in the unit's colour inside a panel that widens to
// its label ("12/95"), with the optional parts some bars carry: a level badge, a resource icon
// with a plus, a line of info above it, a time, a bottom line and a "full" sign. One class serves
// every bar pool; each pool's template builds the parts its bar has, and a part it lacks is
// simply left alone.
#include <functional>
#include <string>

#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasBobble.h"
#include "game/ui/LevelBar.h"
#include "game/world/IUnitBars.h"

class ProgressBar : public CanvasBobble, public IProgressBar, public engine::PointerClickHandler {
 public:
  static constexpr float kHeight = 75.0f;
  static constexpr float kTallHeight = 125.0f;
  /// Width changes smaller than this keep the panel as it is, so a counting label never jitters.
  static constexpr float kResizeThreshold = 25.0f;

  engine::PartHandle<engine::Image> fillImage;
  /// Tinted by SetFillColor (usually the fill itself).
  engine::PartHandle<engine::Image> colorImage;
  engine::PartHandle<engine::GameObject> punchPivot;
  engine::PartHandle<engine::RectTransform> containerBar;
  engine::PartHandle<engine::Text> labelTMP;
  engine::PartHandle<engine::Text> statusTMP;
  engine::PartHandle<engine::GameObject> fullLabel;
  engine::PartHandle<LevelBar> levelBar;
  engine::PartHandle<engine::GameObject> topInfoBar;
  engine::PartHandle<engine::Text> topInfoTMP;
  engine::PartHandle<engine::Text> timeTMP;
  engine::PartHandle<engine::Image> image;
  engine::PartHandle<engine::GameObject> plus;
  engine::PartHandle<engine::Text> bottomText;
  /// The panel keeps its authored size.
  bool staticSize = false;
  /// Seconds before the panel starts to resize.
  float delay = 0.0f;
  /// The status line keeps its full colour in and out of status mode.
  bool permaStatus = false;
  /// False for bars whose fill keeps its authored colour.
  bool tintFill = true;
  /// Extra room on the left of the label (for a badge sitting over the panel's edge).
  float labelInset = 0.0f;

  /// The panel's size the last resize aims at.
  glm::vec2 TargetSize() const { return targetSize_; }
  /// The label's ink and outline for a fill of `colour` reaching `fill` (0..1) behind it: dark on
  /// a light fill that covers the label's middle, white with a dark outline otherwise.
  struct Ink {
    glm::vec3 text;
    glm::vec4 outline;
  };
  static Ink LabelInk(const glm::vec4& colour, float fill);

  // IProgressBar
  void ResetBar() override;
  void Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) override;
  ILevelBar* OwnLevelBar() override { return levelBar.Get(); }
  void SetBarActive(bool active) override;
  /// A bar given an action catches taps on its panel (a tap runs it); every other bar lets them
  /// through to the stick under it.
  void SetOnClick(std::function<void()> action) override;
  void SetVisualPanel(bool active) override { (void)active; }
  void SetProgressImage(const engine::Sprite&, const engine::Sprite&, const std::string&) override {}
  void SetCapacityPromise(int value) override { (void)value; }
  void SetFill(float fill, bool animate) override;
  void SetFillColor(const glm::vec4& color) override;
  void SetText(const std::string& labelText, const std::string& statusText, int statusMode, float extraStatusPadding,
               float extraLabelPadding, bool tall, bool displayGlobalIcon) override;
  void SetDetailedInfo(bool visible) override { (void)visible; }
  void ZeroWidth() override;
  void KillAnimations() override { sizeTween_.Kill(); }
  void PunchScale(float power, float duration, int loops) override;
  void SetFullLabel(bool state) override;
  void SetTimeLabel(const std::string& text) override;
  void SetPlusImage(const engine::Sprite& sprite, bool plusActive) override;
  glm::vec3 PlusImagePosition() const override;
  void SetBottomText(const std::string& text) override;
  void SetTopInfoState(bool state) override;
  glm::vec3 TopInfoPosition() const override;
  void SetTopInfo(const std::string& text) override;

 void OnPointerClick(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void UpdateSize();
  /// Shows the label and the status line only while the panel is wide enough to hold them, so a
  /// bar growing from nothing (a fresh one, or one made to grow in) never prints its number over
  /// bare ground or under its badge.
  void HoldTexts();
  float PanelWidth() const;
  /// Keeps the label's and the status line's widths (measured once per text).
  void MeasureTexts();
  /// Colours the label for the fill behind it (keeping the shown or hidden alpha of its mode).
  void UpdateLabelInk();
  /// The status line's colour for its mode, hidden while the panel cannot hold it.
  void UpdateStatusInk();
  void Resize(const glm::vec2& size);
  float Height() const { return tall_ ? kTallHeight : kHeight; }

  engine::TweenHandle fillTween_;
  engine::TweenHandle sizeTween_;
  engine::TweenHandle punchTween_;
  std::function<void()> onClick_;
  glm::vec4 authoredColor_{1.0f};
  glm::vec2 targetSize_{0.0f, kHeight};
  bool statusMode_ = false;
  float fillTarget_ = 0.0f;
  float extraStatusPadding_ = 0.0f;
  float extraLabelPadding_ = 0.0f;
  bool tall_ = false;
  // A new text sizes the panel after the frame's updates (so a bar told to grow in from zero width
  // right after its text does grow in).
  bool dirty_ = false;
  // The label's and the status line's widths at their last text (canvas units), and whether the
  // panel is wide enough to show them.
  glm::vec2 textWidths_{0.0f};
  bool labelHeld_ = true;
  bool statusHeld_ = true;
};
