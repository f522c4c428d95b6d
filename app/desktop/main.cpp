// Desktop window.
#include <cstdio>

int main() {
  std::puts("ageforge");
  return 0;
}
