#include "game/foundation/Helper.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace {

// Routine bodies take their callables by value: a coroutine's parameters live in its frame,
// while a lambda's captures would die with the lambda object.
engine::Routine NextFrameThen(std::function<void()> action) {
  co_await engine::NextFrame{};
  if (action) action();
}

engine::Routine EndOfFrameThen(std::function<void()> action) {
  co_await engine::EndOfFrame{};
  if (action) action();
}

engine::Routine UntilThen(std::function<bool()> condition, std::function<void()> onComplete) {
  co_await engine::Until{std::move(condition)};
  if (onComplete) onComplete();
}

}  // namespace

engine::RoutineId Helper::WaitForNull(engine::Component& host, std::function<void()> action) {
  return host.StartRoutine(NextFrameThen(std::move(action)));
}

engine::RoutineId Helper::WaitForFrame(engine::Component& host, std::function<void()> action) {
  if (!host.IsActiveAndEnabled()) return {};
  return host.StartRoutine(EndOfFrameThen(std::move(action)));
}

engine::RoutineId Helper::WaitUntil(engine::Component& host, std::function<bool()> condition,
                                    std::function<void()> onComplete) {
  if (!host.IsActiveAndEnabled()) return {};
  return host.StartRoutine(UntilThen(std::move(condition), std::move(onComplete)));
}

std::string Helper::TrimSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '/') out.push_back(c);
  return out;
}

glm::vec4 Helper::SetAlpha(glm::vec4 color, float alpha) {
  color.a = alpha;
  return color;
}

void Helper::SetLeft(engine::RectTransform& rect, float left) {
  // The left edge's offset from the anchors is position − size × pivot; moving it alone shrinks or
  // grows the size and shifts the position by the pivot's share, so the right edge stays put.
  const glm::vec2 size = rect.SizeDelta();
  const glm::vec2 pivot = rect.Pivot();
  const float offset = left - (rect.AnchoredPosition().x - size.x * pivot.x);
  rect.SetSizeDelta({size.x - offset, size.y});
  rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(offset * (1.0f - pivot.x), 0.0f));
}

void Helper::SetWidth(engine::RectTransform& rect, float width) { rect.SetSizeDelta({width, rect.SizeDelta().y}); }

glm::quat Helper::LookRotation(const glm::vec3& direction) {
  const float lengthSq = glm::dot(direction, direction);
  if (!(lengthSq > 0.0f) || !std::isfinite(lengthSq)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 forward = direction / std::sqrt(lengthSq);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Looking straight up or down leaves world up no say in the roll; pick the up that keeps +x as right.
  if (std::abs(forward.y) > 0.99999f) up = forward.y > 0.0f ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
  // Left-handed: +z is forward and +x = up × forward is right, as the transforms read them.
  return glm::normalize(glm::quatLookAtLH(forward, up));
}

glm::quat Helper::Angle(const glm::vec3& start, const glm::vec3& end) { return LookRotation(start - end); }

glm::quat Helper::AngleFlat(const glm::vec3& start, const glm::vec3& end) {
  glm::vec3 direction = start - end;
  direction.y = 0.0f;
  return LookRotation(direction);
}

glm::quat Helper::Angle(const glm::vec2& direction) { return LookRotation(glm::vec3(direction.x, 0.0f, direction.y)); }

glm::quat Helper::Angle(const glm::vec3& direction, const glm::quat& defaultRotation) {
  if (glm::dot(direction, direction) < 1e-10f) return defaultRotation;
  return LookRotation(direction);
}
