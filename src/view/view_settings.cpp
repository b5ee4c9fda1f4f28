/*
 * Holds the current view settings, which start as the initial ones.
 */
#include "view/view_settings.h"

namespace view {

ViewSettings viewSettings = kInitialViewSettings;

}  // namespace view
