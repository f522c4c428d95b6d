#pragma once
// The signals a terminal, a session manager or a service supervisor sends to end a program
// (SIGINT, SIGTERM, SIGHUP), taken as the player leaving the game: the program notices one
// between frames, saves through the application pause and quits as it would when closed. A
// second signal of the same kind ends the program at once, as it would have without the handler.
namespace engine {

class QuitSignals {
 public:
  /// Installs the handlers. Call first thing in main, before SDL starts (SDL then keeps them).
  static void Install();
  /// The signal received since Install, or 0. Safe to poll every frame.
  static int Received();
  /// "SIGTERM" for SIGTERM (the three handled signals), "a signal" otherwise.
  static const char* Name(int signal);
};

}  // namespace engine
