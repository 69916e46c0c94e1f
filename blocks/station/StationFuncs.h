#pragma once
// Registration of this library's blocks with the configuration reader's
// factory, and with the registries of the communication lists, the name
// resolution and the checks. Start-up runs it after the core registration;
// no static initialiser does.
void RegisterStationFuncCreators();

// Puts back what the library keeps for the whole program run (tests).
void ResetStationBlocksState();
