// A static program that only prints a line: the floor a start of the real
// program is measured against.
#include <unistd.h>

int main() {
  static const char kLine[] = "99.779328 KiloMetres PER Hour\n";
  return ::write(1, kLine, sizeof kLine - 1) == static_cast<ssize_t>(sizeof kLine - 1) ? 0 : 1;
}
