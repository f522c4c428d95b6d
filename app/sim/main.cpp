// Headless runner: the same game with null backends at a fixed step.
#include <cstdio>

int main() {
  std::puts("ageforge-sim");
  return 0;
}
