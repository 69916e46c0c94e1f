#pragma once
// The data library's windows and services, installed into the main window's
// hooks (app/DataServices.h).

// Sets the creators of the windows this library provides, the store of the
// configuration database and its migration; the program calls it before the
// main window exists.
void InstallDataWindows();

// Puts the library's program-wide state back (tests run it before each test).
void ResetDataState();
