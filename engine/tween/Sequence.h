#pragma once
// A timeline of other tweens and callbacks, played as one tween. The tweens placed in it belong to
// it from then on: the manager no longer advances them, and they cannot be killed on their own.
// Each nested tween reads its start values when the timeline first reaches it, so a move appended
// after another move starts where the first one ended.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence();

  /// Seconds from the start of the timeline to the end of its last element.
  float Length() const { return length_; }

  /// At the end of the timeline.
  bool Append(const std::shared_ptr<Tween>& tween);
  /// At the start of the timeline, moving everything after it.
  bool Prepend(const std::shared_ptr<Tween>& tween);
  /// At the same time as the last appended (or prepended) tween.
  bool Join(const std::shared_ptr<Tween>& tween);
  /// At `seconds` from the start of the timeline.
  bool Insert(float seconds, const std::shared_ptr<Tween>& tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void AppendCallback(Callback callback);
  void PrependCallback(Callback callback);
  void InsertCallback(float seconds, Callback callback);

 protected:
  void Startup() override;
  void Apply(float eased, float progress, int loop) override;
  void Rewind() override;

 private:
  struct Item {
    float start = 0.0f;
    std::shared_ptr<Tween> tween;  // or
    Callback callback;
  };
  bool Accept(const std::shared_ptr<Tween>& tween);
  void Shift(float seconds);
  void Place(float start, const std::shared_ptr<Tween>& tween);
  /// Plays the timeline from `from` to `to` seconds; callbacks run only going forward, and a
  /// `from` below 0 lets the callbacks at 0 run.
  void Seek(float from, float to);

  std::vector<Item> items_;
  float length_ = 0.0f;
  float lastStart_ = 0.0f;
  float cursor_ = -1.0f;
  int cursorLoop_ = 0;
};

/// A sequence handed back by the manager: add to it before it starts (the first update after its
/// creation), then control it like any tween.
class SequenceHandle : public TweenControls<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<Tween> tween) : TweenControls(std::move(tween)) {}

  SequenceHandle& Append(const TweenHandle& tween);
  SequenceHandle& Prepend(const TweenHandle& tween);
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float seconds, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& PrependInterval(float seconds);
  SequenceHandle& AppendCallback(Tween::Callback callback);
  SequenceHandle& PrependCallback(Tween::Callback callback);
  SequenceHandle& InsertCallback(float seconds, Tween::Callback callback);

  /// The same tween as a plain handle (to store it beside other tweens).
  operator TweenHandle() const { return TweenHandle(tween_); }  // NOLINT(google-explicit-constructor)
  void Reset() { tween_.reset(); }

 private:
  Sequence* Seq() const;
};

}  // namespace engine
