#pragma once
// The online and service windows and the bubbler's logger exchanges,
// installed into the main window's hooks (app/OnlineServices.h).

// Sets the creators of the windows this library provides and the bubbler
// operations; the program calls it before the main window exists.
void InstallOnlineOperations();

// Puts the library's program-wide state back (tests run it before each test).
void ResetOperationsState();
