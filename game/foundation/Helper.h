#pragma once
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/serialization/Serializer.h"

namespace engine {
class RectTransform;
}

// Small utilities the whole game leans on: clamped list access, random picks, ordering by an
// outside sequence, frame-timing shortcuts over a component's routines, text and colour tweaks,
// and rotations that look along a direction.
class Helper {
 public:
  /// The element at min(index, count − 1): clamps above only, so a level past the last authored
  /// row reads the last row. A negative index is a caller's fault: it is logged and reads the first
  /// element rather than memory before the list; an empty list logs and reads a fresh default value.
  template <std::ranges::random_access_range List>
  static std::ranges::range_reference_t<List> At(List&& list, int index) {
    const int count = static_cast<int>(std::ranges::size(list));
    if (count == 0) return EmptyFallback<List>("At");
    if (index < 0) {
      engine::Log::Error("Helper::At: negative index ", index, " read as 0");
      index = 0;
    }
    return std::ranges::begin(list)[index < count ? index : count - 1];
  }

  /// The element at `index` clamped into [0, count − 1]. An empty list logs and reads a fresh default.
  template <std::ranges::random_access_range List>
  static std::ranges::range_reference_t<List> SafeIndex(List&& list, int index) {
    const int count = static_cast<int>(std::ranges::size(list));
    if (count == 0) return EmptyFallback<List>("SafeIndex");
    return std::ranges::begin(list)[index < 0 ? 0 : (index < count ? index : count - 1)];
  }

  /// An element at a uniform index in [0, count − 1], drawn from `random` (pass the scene's gameplay
  /// stream for anything a replay must reproduce, the cosmetic one otherwise).
  template <std::ranges::random_access_range List>
  static std::ranges::range_reference_t<List> Random(List&& list, engine::Random& random) {
    const int count = static_cast<int>(std::ranges::size(list));
    if (count == 0) return EmptyFallback<List>("Random");
    return std::ranges::begin(list)[random.Range(0, count)];
  }

  /// A copy of a saved record that shares nothing with `value`, made through the save file's
  /// serializer (so it holds exactly what a save keeps). Nullopt, logged, when `value` is of a
  /// class that is not registered for saving.
  template <class T>
  static std::optional<T> DeepClone(const T& value) {
    return engine::serialization::DeepClone(value);
  }

  template <class SourceView, class OrderView, class IdSelector>
  class SequenceOrdering;

  /// Lazily yields the elements of `source` grouped by `order`: for each id of `order` in turn,
  /// every element whose `idSelector(element)` equals it, in source order. Ids missing from `order`
  /// are left out; an id repeated in `order` yields its elements again. Nothing is evaluated until
  /// the range is walked, so the walk sees the lists as they are then. A list passed as an lvalue
  /// is referred to (it must outlive the walk); a temporary is moved into the range.
  template <std::ranges::viewable_range Source, std::ranges::viewable_range Order, class IdSelector>
  static auto OrderBySequence(Source&& source, Order&& order, IdSelector idSelector) {
    return SequenceOrdering<std::views::all_t<Source>, std::views::all_t<Order>, IdSelector>(
        std::views::all(std::forward<Source>(source)), std::views::all(std::forward<Order>(order)),
        std::move(idSelector));
  }

  /// Runs `action` in the next frame's routine phase, owned by `host` (disabling the host cancels
  /// it). An inactive host runs nothing and none is returned.
  static engine::RoutineId WaitForNull(engine::Component& host, std::function<void()> action);
  /// Runs `action` at the end of the current frame when `host` is active; an inactive host runs
  /// nothing and none is returned.
  static engine::RoutineId WaitForFrame(engine::Component& host, std::function<void()> action);
  /// When `host` is active, checks `condition` once per frame from the next frame on and runs
  /// `onComplete` in the first frame it holds; an inactive host runs nothing and none is returned.
  static engine::RoutineId WaitUntil(engine::Component& host, std::function<bool()> condition,
                                     std::function<void()> onComplete);

  /// Removes every " " and every "/" (names typed by authors with separators).
  static std::string TrimSpaces(std::string_view text);
  /// `color` (r, g, b, a in 0…1) with its alpha replaced.
  static glm::vec4 SetAlpha(glm::vec4 color, float alpha);
  /// Moves the left edge of `rect` to `left` from its anchors, keeping its other edges.
  static void SetLeft(engine::RectTransform& rect, float left);
  /// Sets the width of `rect`'s size beyond its anchors, keeping the height.
  static void SetWidth(engine::RectTransform& rect, float width);

  /// The rotation looking along start − end, with world up.
  static glm::quat Angle(const glm::vec3& start, const glm::vec3& end);
  /// As Angle(start, end) with the vertical part of the direction dropped.
  static glm::quat AngleFlat(const glm::vec3& start, const glm::vec3& end);
  /// The rotation looking along (x, 0, y) of a ground-plane direction.
  static glm::quat Angle(const glm::vec2& direction);
  /// `defaultRotation` when the direction is (almost) zero, else the rotation looking along it.
  static glm::quat Angle(const glm::vec3& direction, const glm::quat& defaultRotation);
  /// The rotation whose forward (+z) is `direction` and whose up leans to world up. A zero or
  /// non-finite direction gives the identity; a vertical one keeps world +x as its right.
  static glm::quat LookRotation(const glm::vec3& direction);

 private:
  template <class List>
  static std::ranges::range_reference_t<List> EmptyFallback(const char* operation) {
    using Value = std::ranges::range_value_t<List>;
    // Reset on every use, so a caller that wrote into the fallback never leaks into the next one.
    static Value fallback{};
    fallback = Value{};
    engine::Log::Error("Helper::", operation, ": the list is empty; a default value is used");
    return fallback;
  }
};

/// The lazy range OrderBySequence returns: an input range over references into the source.
template <class SourceView, class OrderView, class IdSelector>
class Helper::SequenceOrdering {
 public:
  SequenceOrdering(SourceView source, OrderView order, IdSelector selector)
      : source_(std::move(source)), order_(std::move(order)), selector_(std::move(selector)) {}

  class iterator {
   public:
    using value_type = std::ranges::range_value_t<SourceView>;
    using difference_type = std::ptrdiff_t;
    using reference = std::ranges::range_reference_t<SourceView>;

    iterator() = default;
    reference operator*() const { return *sourceIt_; }
    iterator& operator++() {
      ++sourceIt_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return orderIt_ == std::ranges::end(owner_->order_); }

   private:
    friend class SequenceOrdering;
    iterator(SequenceOrdering* owner, std::ranges::iterator_t<OrderView> orderIt,
             std::ranges::iterator_t<SourceView> sourceIt)
        : owner_(owner), orderIt_(orderIt), sourceIt_(sourceIt) {
      Settle();
    }
    // Moves forward to the next source element matching the current id, or on to the next id.
    void Settle() {
      while (orderIt_ != std::ranges::end(owner_->order_)) {
        for (; sourceIt_ != std::ranges::end(owner_->source_); ++sourceIt_)
          if (std::invoke(owner_->selector_, *sourceIt_) == *orderIt_) return;
        ++orderIt_;
        sourceIt_ = std::ranges::begin(owner_->source_);
      }
    }

    SequenceOrdering* owner_ = nullptr;
    std::ranges::iterator_t<OrderView> orderIt_{};
    std::ranges::iterator_t<SourceView> sourceIt_{};
  };

  iterator begin() { return iterator(this, std::ranges::begin(order_), std::ranges::begin(source_)); }
  std::default_sentinel_t end() const { return {}; }

 private:
  SourceView source_;
  OrderView order_;
  IdSelector selector_;
};
