#pragma once
// Program-wide state that every layer reads: the selected logger family,
// the language, service mode and the two folders. It lives here, at the
// bottom, because the configuration model and the link layer read it as
// much as the main window that sets it.
#include <QByteArray>
#include <QString>

// Family flags; SelDeviceNo is "025", "0252", "027", "0271", "02800" or "02801".
extern bool DeviceType27Flag;
extern bool DeviceType28Flag;
extern bool Subtype0252Flag;
extern bool Subtype0271Flag;
extern bool Subtype02801Flag;
extern QByteArray SelDeviceNo;

// 0 German, 10000 English, 20000 French, 30000 Spanish.
extern int LanguageOffset;

extern bool ServiceMode;

// This instance is the display-only second one (works on BRIXCNF2.BIN, saves no settings).
extern bool DisplayOnlyMode;

// Program and per-user data folders, each with a trailing '/'.
extern QString ProgDir;
extern QString DataDir;

// Puts the family, language and mode globals above, and the number format of
// common/NumUtils.h, back to their start values (used by tests).
void ResetProgramState();

// Puts back everything this library keeps for the whole program: the
// globals above with the two folders, the replaced dialog service and the
// installed language table (used by tests).
void ResetCommonState();
