// The desktop programs vexa3d and vexa3d87: the program itself, with a command line for the
// files to open and the window, which the program's own screens know nothing of.
#include <cstdio>
#include <span>
#include <string>

#include "platform/console.h"
#include "platform/sdl/window_state.h"
#include "shell/command_line.h"
#include "shell/run_program.h"

namespace {

std::string ProgramName(const char* argv0) {
  std::string name = argv0 ? argv0 : "vexa3d";
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
  const shell::CommandLine line =
      shell::ParseCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
  switch (line.action) {
    case shell::CommandLine::Action::kHelp:
      std::fputs(shell::UsageText(program).c_str(), stdout);
      return 0;
    case shell::CommandLine::Action::kVersion:
      std::printf("%s %s\n", program.c_str(), VEXA_VERSION);
      return 0;
    case shell::CommandLine::Action::kRefuse:
      std::fprintf(stderr, "%s: %s (see %s --help)\n", program.c_str(), line.refusal.c_str(), program.c_str());
      return 2;
    case shell::CommandLine::Action::kRun:
      break;
  }
  if (!line.caution.empty()) std::fprintf(stderr, "%s: %s\n", program.c_str(), line.caution.c_str());
  platform::sdl::SetWindowOptions(line.scale, line.fullScreen);
  if (line.pace >= 0) platform::sdl::SetPace(static_cast<std::uint32_t>(line.pace));
  // The program ends either by returning from RunProgram or by a Halt anywhere below it.
  return platform::RunGuarded([&] {
    shell::RunProgramWithSettings({line.image, line.rules, line.madeRules, line.neighbours, line.wrap});
  });
}
