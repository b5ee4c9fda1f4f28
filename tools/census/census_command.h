// What the census command does: the census itself, one soup or one object as an image, and the
// records of shards joined. Each returns the process's exit code and says on standard error what
// went wrong; every file goes through the engine's file layer, so inputs are read and outputs
// checked before the work starts, and nothing half written is left behind.
#pragma once

#include "census_options.h"

namespace censustool {

int RunCensusCommand(const CensusOptions& options);
int WriteSoup(const CensusOptions& options);
int WriteObject(const CensusOptions& options);
int JoinRecords(const CensusOptions& options);

}  // namespace censustool
