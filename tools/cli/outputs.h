// The faults of the command-line tools' files as they end a tool: one line naming the file that
// failed, then exit code 1, or the code of the stop signal that ended the work.
#pragma once

#include <string>
#include <vector>

#include "files/file_faults.h"
#include "files/file_identity.h"
#include "files/file_output.h"

namespace cli {

// The exit code of a file that failed, said as "PROGRAM: NAME: NOTICE (reason)".
int Failure(const char* program, const std::string& name, const files::FileResult& r);
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* SignalName(int signal);

struct NamedOutput {
  const std::string& name;
  files::Output& output;
};
// Opens every output before the work starts and refuses one that is one of the inputs or of the
// outputs before it: 0, or the exit code of the first that fails. ids: the outputs' identities,
// in their order.
int OpenOutputs(const char* program, const std::vector<NamedOutput>& outputs,
                const std::vector<files::FileIdentity>& inputs, std::vector<files::FileIdentity>& ids);

}  // namespace cli
