#pragma once
// The reset the test main runs before every test.

// Puts back the program-wide state of every library the test program links,
// as before each test; for table cases that each run as a test of their own.
void ResetLinkedLibraries();
