#pragma once
// The plausibility check of the Korvo actions before the configuration is
// written. Besides checking, it turns the actions' reference names into the
// instance numbers the file stores.
#include <QByteArray>

// Empty when nothing was found, else "E", "W" or "H" and the first message
// of the most severe level. Adds lines of its own on device blocks to the
// check list.
QByteArray CheckAlarmMngActions();

// Installs the check where the configuration writer calls it.
void RegisterAlarmMngCheck();
