#include "game/ui/BarTemplates.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/HealthBar.h"
#include "game/ui/LevelBar.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RequirementDisplay.h"
#include "game/ui/UiBuild.h"

namespace {

constexpr glm::vec4 kPanel{0.07f, 0.07f, 0.11f, 0.82f};
constexpr glm::vec4 kTrack{0.0f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kResourceFill{0.98f, 0.78f, 0.26f, 1.0f};
constexpr glm::vec4 kHealthFill{0.36f, 0.86f, 0.32f, 1.0f};
constexpr glm::vec4 kLateFill{0.85f, 0.2f, 0.18f, 1.0f};
// The badge inside a progress bar is centred on the bar's left end, so half of this size, 48
// units, lies over the panel and the label has to give up that much room.
constexpr float kBadgeSize = 96.0f;
constexpr float kHealthLift = 90.0f;
// A badge on its own is seen from afar, over trees and rocks: larger than one inside a bar.
constexpr float kLoneBadgeSize = 150.0f;
// A badge on its own stands on its anchor (a bar that has one carries its own badge).
constexpr glm::vec2 kLoneBadgeOffset{0.0f, 0.0f};

// The root of a floating widget: a world canvas whose origin is the bottom middle of its rectangle,
// so the widget stands on its unit's anchor.
engine::Canvas& WidgetRoot(engine::GameObject& root, const glm::vec2& size) {
  // The size is the root's own rectangle in canvas units. Children stretched over the root take it
  // from here, while a panel with its own anchors and size may be smaller or larger.
  auto& rect = root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetPivot({0.5f, 0.0f});
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetMode(engine::CanvasRenderMode::WorldSpace);
  return canvas;
}

engine::Text& Label(engine::GameObject& parent, const char* name, float size) {
  engine::GameObject& object = UiChild(parent, name);
  object.GetComponent<engine::RectTransform>()->Stretch();
  auto& text = object.AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetAlignment(engine::TextAnchor::MiddleCenter);
  text.SetColor(glm::vec4(1.0f));
  text.SetOutline(true, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f);
  text.SetRaycastTarget(false);
  // Every text of a bar is one line: a panel growing from nothing must not stack its label's
  // characters while it is narrower than the label.
  text.Style().wrap = false;
  return text;
}

// Makes a strip that fills its parent less `inset` on each side and is shown from one end by its
// fill amount. It starts empty, so a bar that should appear full before its first update must
// raise the amount itself, as BuildHealthBar does.
engine::Image& Fill(engine::GameObject& parent, const char* name, float inset, const glm::vec4& colour) {
  engine::GameObject& object = UiChild(parent, name);
  object.GetComponent<engine::RectTransform>()->Stretch(inset);
  auto& image = object.AddComponent<engine::Image>();
  image.SetType(engine::Image::Type::Filled);
  image.SetFillMethod(engine::Image::FillMethod::Horizontal);
  image.SetFillAmount(0.0f);
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return image;
}

// A level badge: a disc in the level's colour with the number over it.
void BuildBadge(engine::GameObject& object, LevelBar& badge, float size) {
  // The disc and number sit under a pivot of their own, so a punch can scale them together without
  // touching the frame that positions the badge. `size` does not size the disc, which stretches
  // over `object`; it only scales the font, to 84 for the lone badge of 150 and about 54 for the
  // one of 96 in a bar. Pass the size that the frame was given.
  engine::GameObject& pivot = UiChild(object, "Pivot");
  pivot.GetComponent<engine::RectTransform>()->Stretch();
  auto& disc = pivot.AddComponent<engine::Image>();
  disc.SetSprite(engine::Sprite::Disc(48));
  disc.SetRaycastTarget(false);
  badge.image = &disc;
  badge.punchPivot = &pivot;
  badge.levelTMP = &Label(pivot, "Level", size * 0.56f);
}

// Builds a badge that is a widget by itself. The LevelBar sits on the root and receives the
// canvas, unlike the badge inside a progress bar, which has no canvas of its own and is marked
// builtIn instead.
void BuildLevelBar(engine::GameObject& root) {
  auto& canvas = WidgetRoot(root, {kLoneBadgeSize, kLoneBadgeSize});
  auto& badge = root.AddComponent<LevelBar>();
  badge.canvas = &canvas;
  engine::GameObject& frame = UiChild(root, "Badge");
  frame.GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, kLoneBadgeOffset,
                                                     {kLoneBadgeSize, kLoneBadgeSize});
  BuildBadge(frame, badge, kLoneBadgeSize);
}

enum Parts : unsigned {
  kNone = 0,
  kBadge = 1u << 0,        // a level badge of its own on the left end
  kPlus = 1u << 1,         // a resource icon with a plus on the right end, and a bottom line
  kTopInfo = 1u << 2,      // a line of info and a time above the panel
  kFixedColour = 1u << 3,  // the fill keeps its colour
  kFixedWidth = 1u << 4,   // no label to fit: a panel of one width, so its fill is always seen
};
// The width of a bar that carries no label (a node's regrowth timer beside its badge).
constexpr float kFixedBarWidth = 300.0f;

void BuildProgressBar(engine::GameObject& root, unsigned parts) {
  auto& canvas = WidgetRoot(root, {480.0f, 200.0f});
  auto& bar = root.AddComponent<ProgressBar>();
  bar.canvas = &canvas;

  engine::GameObject& panel = UiChild(root, "Container");
  auto& panelRect = *panel.GetComponent<engine::RectTransform>();
  panelRect.Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                  {(parts & kFixedWidth) ? kFixedBarWidth : 0.0f, ProgressBar::kHeight});
  bar.staticSize = (parts & kFixedWidth) != 0;
  auto& back = panel.AddComponent<engine::Image>();
  back.SetSprite(engine::Sprite::RoundedBox(24));
  back.SetType(engine::Image::Type::Sliced);
  back.SetColor(kPanel);
  back.SetRaycastTarget(false);
  bar.containerBar = &panelRect;
  bar.punchPivot = &panel;

  engine::GameObject& track = UiChild(panel, "Track");
  track.GetComponent<engine::RectTransform>()->Stretch(9.0f);
  auto& trackImage = track.AddComponent<engine::Image>();
  trackImage.SetColor(kTrack);
  trackImage.SetRaycastTarget(false);
  auto& fill = Fill(track, "Fill", 0.0f, (parts & kFixedColour) ? kResourceFill : glm::vec4(1.0f));
  bar.fillImage = &fill;
  bar.colorImage = &fill;
  bar.tintFill = !(parts & kFixedColour);

  engine::Text& label = Label(panel, "Label", 58.0f);
  bar.labelTMP = &label;

  if (parts & kBadge) {
    constexpr float kInset = kBadgeSize * 0.5f;
    bar.labelInset = kInset;
    label.Owner().GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {kInset * 0.5f, 0.0f},
                                                       {-kInset, 0.0f});
    engine::GameObject& frame = UiChild(panel, "Badge");
    frame.GetComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                       {kBadgeSize, kBadgeSize});
    auto& badge = frame.AddComponent<LevelBar>();
    badge.builtIn = true;
    BuildBadge(frame, badge, kBadgeSize);
    bar.levelBar = &badge;
  }
  if (parts & kPlus) {
    engine::GameObject& icon = UiChild(panel, "Icon");
    icon.GetComponent<engine::RectTransform>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                      {80.0f, 80.0f});
    auto& image = icon.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    icon.SetActive(false);
    bar.image = &image;
    engine::GameObject& plus = UiChild(panel, "Plus");
    plus.GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {20.0f, 0.0f},
                                                      {50.0f, 50.0f});
    engine::Text& plusText = Label(plus, "Text", 48.0f);
    plusText.SetText("+");
    plus.SetActive(false);
    bar.plus = &plus;
    engine::GameObject& bottom = UiChild(panel, "Bottom");
    bottom.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, -4.0f},
                                                        {0.0f, 48.0f});
    bar.bottomText = &Label(bottom, "Text", 36.0f);
    bottom.SetActive(false);
  }
  if (parts & kTopInfo) {
    engine::GameObject& info = UiChild(panel, "TopInfo");
    info.GetComponent<engine::RectTransform>()->Place({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 6.0f},
                                                      {0.0f, 50.0f});
    bar.topInfoTMP = &Label(info, "Text", 38.0f);
    info.SetActive(false);
    bar.topInfoBar = &info;
    engine::GameObject& time = UiChild(panel, "Time");
    time.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, -4.0f},
                                                      {0.0f, 44.0f});
    bar.timeTMP = &Label(time, "Text", 34.0f);
  }
}

// Builds the health bar in a pivot lifted over the anchor. The root is 200 by 40, the pivot's
// lower edge is at 90, the panel spans 90 to 120 and the number's rectangle 118 to 162, measured
// up from the anchor.
void BuildHealthBar(engine::GameObject& root) {
  auto& canvas = WidgetRoot(root, {200.0f, 40.0f});
  auto& group = root.AddComponent<engine::CanvasGroup>();
  // The group covers the whole widget, so the bar can never catch a touch meant for something
  // behind it.
  group.blocksRaycasts = false;
  auto& bar = root.AddComponent<HealthBar>();
  bar.canvas = &canvas;
  bar.canvasGroup = &group;

  engine::GameObject& pivot = UiChild(root, "Pivot");
  // Above the load bar that floats at the same anchor.
  pivot.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, kHealthLift},
                                                     {0.0f, 0.0f});
  // Scaling this object grows the bar from its bottom middle, so it keeps its height over the
  // anchor.
  bar.scalePivot = &pivot;
  engine::GameObject& panel = UiChild(pivot, "Panel");
  panel.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                                     {0.0f, 30.0f});
  auto& back = panel.AddComponent<engine::Image>();
  back.SetSprite(engine::Sprite::RoundedBox(12));
  back.SetType(engine::Image::Type::Sliced);
  back.SetColor(kPanel);
  back.SetRaycastTarget(false);
  // The three strips share one rectangle, 190 by 20 after the inset, and are created from back to
  // front. The late strip shows only where the health strip on top of it is shorter: health at 0.6
  // with the late strip still at 0.8 leaves a red band of 0.2.
  auto& late = Fill(panel, "Late", 5.0f, kLateFill);
  auto& colored = Fill(panel, "LateColored", 5.0f, glm::vec4(1.0f));
  colored.Owner().SetActive(false);
  auto& fill = Fill(panel, "Fill", 5.0f, kHealthFill);
  late.SetFillAmount(1.0f);
  colored.SetFillAmount(1.0f);
  fill.SetFillAmount(1.0f);
  bar.lateFillImage = &late;
  bar.lateFillImageColored = &colored;
  bar.fillImage = &fill;
  engine::GameObject& amount = UiChild(pivot, "Amount");
  amount.GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 28.0f},
                                                      {0.0f, 44.0f});
  bar.amountTMP = &Label(amount, "Text", 36.0f);
}

// The sign over a structure: an icon and a number on a panel.
void BuildRequirementDisplay(engine::GameObject& root) {
  auto& canvas = WidgetRoot(root, {200.0f, 100.0f});
  auto& display = root.AddComponent<RequirementDisplay>();
  display.canvas = &canvas;
  engine::GameObject& panel = UiChild(root, "Panel");
  panel.GetComponent<engine::RectTransform>()->Stretch();
  auto& back = panel.AddComponent<engine::Image>();
  back.SetSprite(engine::Sprite::RoundedBox(24));
  back.SetType(engine::Image::Type::Sliced);
  back.SetColor(kPanel);
  back.SetRaycastTarget(false);
  engine::GameObject& icon = UiChild(panel, "Icon");
  // The icon takes 14 to 90 from the left. The number below is 90 narrower than the panel and
  // moved 45 to the right, so on the 200 wide sign it spans 90 to 200 and starts where the icon
  // ends.
  icon.GetComponent<engine::RectTransform>()->Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f},
                                                    {76.0f, 76.0f});
  auto& image = icon.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  display.icon = &image;
  engine::Text& amount = Label(panel, "Amount", 64.0f);
  amount.Owner().GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                                              {45.0f, 0.0f}, {-90.0f, 0.0f});
  display.amountTMP = &amount;
}

constexpr Pool kBarPools[] = {Pool::NumberProgressbar,  Pool::NumberProgressbar2,      Pool::NumberProgressbarPlus,
                              Pool::NumberProgressbarWithLevel, Pool::NumberProgressbarWithStar,
                              Pool::ProgressbarWithLevel, Pool::LevelBar, Pool::RVLevelBar, Pool::CollectableLevelBar,
                              Pool::HealthBar, Pool::DisplayBar, Pool::AdButtonFlyUp, Pool::AdButtonGroundUp};

engine::Template::Factory Progress(unsigned parts) {
  // `parts` is captured by value, since the factory is called long after this function has
  // returned.
  return [parts](engine::GameObject& root) { BuildProgressBar(root, parts); };
}

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const Pool> BarPools() { return kBarPools; }

engine::Template::Factory BarTemplate(Pool key) {
  switch (key) {
    case Pool::NumberProgressbar:
    case Pool::NumberProgressbar2:
      return Progress(kNone);
    case Pool::NumberProgressbarPlus:
      return Progress(kPlus);
    case Pool::NumberProgressbarWithLevel:
      return Progress(kBadge | kTopInfo);
    case Pool::NumberProgressbarWithStar:
      return Progress(kTopInfo);
    // The dragon's offer: its reward and countdown on a bar that flies with it.
    case Pool::AdButtonFlyUp:
      return Progress(kNone);
    // A rewarded node's offer: its bar stands on the ground beside the node.
    case Pool::AdButtonGroundUp:
      return Progress(kNone);
    case Pool::ProgressbarWithLevel:
      return Progress(kBadge | kFixedColour | kFixedWidth);
    case Pool::LevelBar:
    case Pool::RVLevelBar:
    case Pool::CollectableLevelBar:
      return BuildLevelBar;
    case Pool::HealthBar:
      return BuildHealthBar;
    case Pool::DisplayBar:
      return BuildRequirementDisplay;
    default:
      return {};
  }
}
