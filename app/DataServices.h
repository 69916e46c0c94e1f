#pragma once
// What the main window uses of the data-management windows (read-out,
// stored configurations, exports). The windows live with the data
// library, which installs its creators here; until then the plain forms
// below stand in.

// Forgets the windows and puts the plain creators back (used by tests).
void ResetDataServices();
