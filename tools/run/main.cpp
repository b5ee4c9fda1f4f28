// vexa3d-run: the automaton of Vexa 3D without a window.
#include <cstdio>
#include <span>

#include "files/stop_signals.h"
#include "run/batch.h"
#include "run/run_options.h"
#include "cli/say.h"

int main(int argc, char** argv) {
  const run::RunOptions o =
      run::ParseRunOptions(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
  switch (o.action) {
    case run::RunOptions::Action::kHelp:
      std::fputs(run::RunUsageText().c_str(), stdout);
      return 0;
    case run::RunOptions::Action::kVersion:
      std::printf("vexa3d-run %s\n", VEXA_VERSION);
      return 0;
    case run::RunOptions::Action::kRefuse:
      cli::Say("vexa3d-run", o.refusal + " (see vexa3d-run --help)");
      return 2;
    case run::RunOptions::Action::kMakeRules:
      files::StopOnSignals();
      return run::MakeRules(o);
    case run::RunOptions::Action::kRun:
      break;
  }
  files::StopOnSignals();
  return run::RunGenerations(o);
}
