// The rules dialog: the full-screen editor of the rule table and the cell values. Five tabs pick
// a rule group; each of its four rules is switched on and off, has its condition written in the
// expression panel and its result chosen by priority; the cell values are stepped; rule sets are
// loaded, saved and cleared. Every change is in the table the moment it is made: there is no
// cancel.
#pragma once

namespace dialogs {

// Called by the main loop with the pointer shown; returns with it shown, the menu bar and the
// control panel put back and the view area redrawn with the grid alone. Always opens on the
// Global group.
void RunRulesDialog();

}  // namespace dialogs
