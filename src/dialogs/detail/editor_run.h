// "Start" inside the plane editor: generations one after another, the shown plane redrawn after
// each, until a left click during a generation asks for the end.
#pragma once

#include "dialogs/detail/editor_state.h"

namespace dialogs {

// The mouse is polled after every cell of a generation: a left click switches the run's abort
// request, confirmed in an "ABBRUCH" notice. The run ends after the generation in which the
// request is on. The preview is left as it is.
void RunInEditor(const PlaneEditorState& editor);

}  // namespace dialogs
