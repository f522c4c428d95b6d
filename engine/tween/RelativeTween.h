#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// A tween whose end can be read as an offset from where it starts; the tween reads `relative_`
// when it starts up.
class RelativeTween : public Tween {
 public:
  bool MakeRelative(bool relative) override {
    relative_ = relative;
    return true;
  }

 protected:
  bool relative_ = false;
};

}  // namespace engine
