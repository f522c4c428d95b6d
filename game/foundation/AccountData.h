#pragma once

// The saved review state of the player.
struct AccountData {
  bool rated = false;
  /// Stored, read by nothing.
  bool bannerPassed = false;
  /// Not saved: true once the review prompt was shown in this session.
  bool PromptedRateForThisSession = false;
};
