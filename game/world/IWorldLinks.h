#pragma once
// What the world asks of the systems built on top of it: the house's tool range of the current
// world, level switching, missions and the world-event screens. Those systems publish one
// implementation; the defaults let a bare world (tests, tools) run on its own.
#include <glm/glm.hpp>

#include "game/units/ToolType.h"

class Unit;

class IWorldLinks {
 public:
  virtual ~IWorldLinks() = default;
  /// The lowest and highest tool of the current world (the house's range).
  virtual ToolType MinToolOfWorld() const { return ToolType::Tool1; }
  virtual ToolType MaxToolOfWorld() const { return ToolType::Tool1; }
  /// The house's total amount has reached its total maximum.
  virtual bool IsHouseTotalComplete() const { return false; }
  virtual bool HasNextLevel() const { return false; }
  virtual bool HasPreviousLevel() const { return false; }
  /// Leaves for the next (or previous) world; the world is bound again from inside.
  virtual void LoadNextWorld(bool autoComplete) { (void)autoComplete; }
  virtual void LoadPreviousWorld(bool autoComplete) { (void)autoComplete; }
  /// Level completion around the switch: analytics, age map, missions cleared.
  virtual void OnLevelCompleted() {}
  virtual void OnNoMoreLevels() {}
  virtual void ClearMissionProgress() {}
  virtual void OnZoneExpanded() {}
  /// Moves the saved hero position next to the current room.
  virtual void SetPlayerDefaultPosition() {}
  /// The hero came back after a death carrying more than half its capacity: offer `lostAmount`.
  virtual void OfferRetrieve(int lostAmount) { (void)lostAmount; }

  /// The published links; none uses the defaults above.
  inline static IWorldLinks* THIS = nullptr;
  static IWorldLinks& Get() {
    static IWorldLinks defaults;
    return THIS ? *THIS : defaults;
  }
};
