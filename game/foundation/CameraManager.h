#pragma once
#include "engine/Handle.h"
#include "game/foundation/Follower.h"
#include "game/foundation/Singleton.h"

// Owns the game, interface and menu cameras and the field of view; its follower moves the rig.
class CameraManager : public Singleton<CameraManager> {
 public:
  /// The rig that follows the hero; its time-scale factor joins the world's.
  engine::Handle<Follower> camFollower;
};
