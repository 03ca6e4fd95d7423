// The floor of start-up: a static program that prints a prompt and waits
// for a key, doing nothing else.
#include <unistd.h>

int main() {
  if (write(1, "> ", 2) != 2) return 1;
  char key = 0;
  return read(0, &key, 1) < 0 ? 1 : 0;
}
