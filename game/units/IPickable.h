#pragma once
// What a character asks of a pickable it touches. The pickable unit implements it.
class Character;

class IPickable {
 public:
  virtual ~IPickable() = default;
  /// The refusal: the pickable hops where it lies (a full character touched it).
  virtual void Lift() = 0;
  /// Taken by `pickedBy`: it flies there and pays on arrival.
  virtual void Pick(Character& pickedBy) = 0;
  /// False keeps it from being picked by touch: a farm's stored products are handed over by the
  /// farm. True by default.
  virtual void SetPickable(bool pickable) { (void)pickable; }
};
