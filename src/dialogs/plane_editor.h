// The plane editor: the full-screen dialog in which a universe is built by hand. It sets the
// three extents, shows one plane of one of three orientations to paint in, clears a plane or the
// whole universe, loads and saves universe images, runs generations while the plane is watched,
// and shows a small picture of the universe with the shown plane marked.
#pragma once

namespace dialogs {

// From the opening to "Fertig". Leaves the extents and cells as edited (`next` equal to
// `current`), the main screen put back with its view as an empty grid, the view settings and the
// frame option as they were before, and the status panel redrawn.
void RunPlaneEditor();

}  // namespace dialogs
