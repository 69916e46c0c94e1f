#pragma once
// The program-wide state of the configuration model as one whole.

// Puts back everything this library keeps for the whole program: the
// selection state and the tree, the check's results and hooks, the values the
// reader hands to the blocks, the print and export settings, the registered
// creators and setters, the station's sub-functions and lists, the installed
// hosts and the loaded unit lists (used by tests). A new global of this
// library gets its start value here as well.
void ResetConfigState();
