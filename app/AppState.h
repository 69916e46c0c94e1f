#pragma once
// The program-wide state of the main window's library as one whole.

// Puts back everything this library keeps for the whole program: the
// start-up state and its folders, the instance locks, the installed settings
// store and channel hook, the window's globals and the online pages (used by
// tests). A new global of this library gets its start value here as well.
void ResetAppState();

// Countdown of the empty-password reminder (kept with the settings).
extern int EmptyPWReminder;
