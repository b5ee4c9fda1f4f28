// The pace is the window's: the backend keeps the schedule and does the waiting.
#include "platform/pace.h"

#include "platform/backend.h"

namespace platform {

void BeginPacedWork(std::uint32_t steps) { backend::BeginPacedWork(steps); }
void PacedStep() { backend::PacedStep(); }
void EndPacedWork() { backend::EndPacedWork(); }

}  // namespace platform
