#pragma once
// Window events pushed into SDL's queue as the mouse and keyboard would send them, for the tests
// that drive a real window.
#include <SDL.h>

/// A motion, or a left button down or up, at window pixel (x, y) from the top-left.
inline void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

/// A key going down or up.
inline void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}
