#pragma once
// The program's command line: station address or a keyword, phone number or
// IP address, port, link kind; "-" leaves an argument out.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TCommandLineArgs
{
    QString StationIDArg;   // reduced station address, empty when none
    QByteArray PhoneNrArg;  // without blanks, empty when none
    int PortArg = 0;        // 1..99 COM port, -1 CAPI, -2 USB, -3 IP, -4 secure IP, 0 none
    QByteArray LinkKindArg; // upper-cased, empty when none
    QString ImportFileName; // configuration to import once the window is shown
    bool ServiceModeArg = false;
};

// Evaluates up to four arguments (the program name not included).
TCommandLineArgs ParseCommandLine(const QStringList& args);

// State of the connection controls that the command line may change.
struct TConnectionControls
{
    int KomTypIndex = 0;    // connection-type box
    int ComNrIndex = 0;     // COM-port box (0 = COM1)
    QString IPAddressText;  // IP-address box
    int ComTypIndexOld = 0; // remembered connection type
};

// Applies PortArg and LinkKindArg to the controls of the family (korvo: the
// IP logger family with its shorter connection-type list).
void ApplyCommandLineConnection(const TCommandLineArgs& args, bool korvo, TConnectionControls& controls);
