/*
 * Runs shell::RunProgram under the script runner and returns its exit code.
 */
#include "script.h"
#include "shell/run_program.h"

int main(int argc, char** argv) { return script::RunnerMain(argc, argv, shell::RunProgram); }
