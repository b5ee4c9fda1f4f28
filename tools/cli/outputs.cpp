#include "cli/outputs.h"

#include <csignal>

#include "cli/say.h"
#include "files/stop_signals.h"

namespace cli {

int Failure(const char* program, const std::string& name, const files::FileResult& r) {
  if (r.fault == files::Fault::Stopped) return files::StopExitCode(files::StopSignal());
  Say(program, files::FaultLine(name, r));
  return 1;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

int OpenOutputs(const char* program, const std::vector<NamedOutput>& outputs,
                const std::vector<files::FileIdentity>& inputs, std::vector<files::FileIdentity>& ids) {
  ids.clear();
  for (const NamedOutput& n : outputs) {
    if (const files::FileResult r = n.output.Open(n.name); !r.ok()) return Failure(program, n.name, r);
    ids.push_back(n.output.Identity());
  }
  if (const int clash = files::FirstSameFile(inputs, ids); clash >= 0)
    return Failure(program, outputs[static_cast<std::size_t>(clash)].name, files::Failed(files::Fault::SameFile));
  return 0;
}

}  // namespace cli
