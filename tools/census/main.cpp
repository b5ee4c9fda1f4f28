// vexa3d-census: soups of the automaton of Vexa 3D run to their first repeat, and counted.
#include <cstdio>
#include <span>

#include "census_command.h"
#include "census_options.h"
#include "files/stop_signals.h"

int main(int argc, char** argv) {
  const censustool::CensusOptions o = censustool::ParseCensusOptions(
      std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
  using Action = censustool::CensusOptions::Action;
  switch (o.action) {
    case Action::kHelp:
      std::fputs(censustool::CensusUsageText().c_str(), stdout);
      return 0;
    case Action::kVersion:
      std::printf("vexa3d-census %s\n", VEXA_VERSION);
      return 0;
    case Action::kRefuse:
      std::fprintf(stderr, "vexa3d-census: %s (see vexa3d-census --help)\n", o.refusal.c_str());
      return 2;
    default:
      break;
  }
  files::StopOnSignals();
  switch (o.action) {
    case Action::kSoup: return censustool::WriteSoup(o);
    case Action::kObject: return censustool::WriteObject(o);
    case Action::kJoin: return censustool::JoinRecords(o);
    default: return censustool::RunCensusCommand(o);
  }
}
