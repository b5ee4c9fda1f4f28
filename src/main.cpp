#include "platform/console.h"
#include "shell/run_program.h"

int main() {
  // The program ends either by returning from RunProgram or by a Halt anywhere below it.
  return platform::RunGuarded([] { shell::RunProgram(); });
}
