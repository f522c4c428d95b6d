#pragma once
#include <string>
#include <vector>

// The saved onboarding state: which steps are still pending and the world guidance shown.
struct OnboardingData {
  /// Number of onboarding steps.
  static constexpr int kStepCount = 33;

  /// A new record: every step pending.
  OnboardingData() : states(kStepCount, true) {}

  /// A record read from a file without steps cannot be used.
  bool IsNotValid() const { return states.empty(); }
  /// The states, one per line.
  std::string ToString() const {
    std::string text;
    for (bool pending : states) text += pending ? "True\n" : "False\n";
    return text;
  }

  /// One per step; true while the step is pending.
  std::vector<bool> states;
  int currentStep = 0;
};
