/*
 * Table-driven checks of ParseCommandLine and ApplyCommandLineConnection. ParseCommandLine reads
 * positional arguments (station, phone or address, port, link kind, with "-" meaning none and any
 * fifth argument ignored) into a TCommandLineArgs. ApplyCommandLineConnection moves those values
 * into a TConnectionControls, with different connection types depending on the korvo flag. Each
 * failure message shows the arguments joined by '|'.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, Arguments)
{
    struct Case
    {
        QStringList args;
        const char* station;
        const char* phone;
        int port;
        const char* linkKind;
        const char* import;
        bool serviceMode;
    };
    // The station ID is uppercased, stripped of non-alphanumeric characters, cut to 10 characters
    // and zero-padded on the left. A trimmed "servicemode" only sets the service flag, and a
    // "FILE:" prefix in any case gives a trimmed import path. Spaces are removed from the phone.
    // COMn gives port n, where only the first two digits count, so COM123 gives 12. CAPI, USB, IP
    // and IPSecure give -1 to -4, and the match is case-sensitive, so "ipsecure" gives 0. The link
    // kind is trimmed and uppercased.
    const std::vector<Case> cases = {
        {{}, "", "", 0, "", "", false},
        {{"ab 12/x"}, "00000AB12X", "", 0, "", "", false},
        {{"äö"}, "0000000001", "", 0, "", "", false},
        {{"STATION-NUMBER-12"}, "STATION-NU", "", 0, "", "", false},
        {{" servicemode "}, "", "", 0, "", "", true},
        {{"guirecon"}, "", "", 0, "", "", false},
        {{"-", "-", "COM3"}, "", "", 3, "", "", false},
        {{"FILE:c:\\configs\\station.bin"}, "", "", 0, "", "c:\\configs\\station.bin", false},
        {{"file: /Home/Tech/Station A.BIN "}, "", "", 0, "", "/Home/Tech/Station A.BIN", false},
        {{"-", " 0049 30 1234 ", "COM12"}, "", "0049301234", 12, "", "", false},
        {{"-", "", "COM7"}, "", "", 7, "", "", false},
        {{"-", "", "COM123"}, "", "", 12, "", "", false},
        {{"-", "", "COMx"}, "", "", 0, "", "", false},
        {{"-", "", "COM-1"}, "", "", 0, "", "", false},
        {{"-", "", "CAPI"}, "", "", -1, "", "", false},
        {{"-", "", "USB"}, "", "", -2, "", "", false},
        {{"-", "192.168.0.5", "IP"}, "", "192.168.0.5", -3, "", "", false},
        {{"-", "10.0.0.1", "IPSecure"}, "", "10.0.0.1", -4, "", "", false},
        {{"-", "", "ipsecure"}, "", "", 0, "", "", false},
        {{"-", "", "-", " modem "}, "", "", 0, "MODEM", "", false},
        {{"-", "", "-", "-"}, "", "", 0, "", "", false},
        {{"a", "1", "COM1", "rs232", "ignored"}, "000000000A", "1", 1, "RS232", "", false},
    };
    for (const Case& c : cases) {
        const TCommandLineArgs r = ParseCommandLine(c.args);
        const std::string what = c.args.join(u'|').toStdString();
        EXPECT_EQ(r.StationIDArg, QString::fromUtf8(c.station)) << what;
        EXPECT_EQ(r.PhoneNrArg, QByteArray(c.phone)) << what;
        EXPECT_EQ(r.PortArg, c.port) << what;
        EXPECT_EQ(r.LinkKindArg, QByteArray(c.linkKind)) << what;
        EXPECT_EQ(r.ImportFileName, QString::fromUtf8(c.import)) << what;
        EXPECT_EQ(r.ServiceModeArg, c.serviceMode) << what;
    }
}

TEST(CommandLine, ConnectionFromArguments)
{
    struct Case
    {
        QStringList args;
        bool korvo;
        int startType;
        int type;
        int comIndex;
        const char* ip;
        int typeOld;
    };
    const std::vector<Case> cases = {
        // No arguments: the loaded settings stay.
        {{}, false, 5, 5, 0, "", -1},
        // A COM port keeps RS232 and the IrDA kinds, drops modem and ISDN.
        {{"-", "-", "COM3"}, false, 2, 2, 2, "", -1},
        {{"-", "-", "COM3"}, false, 5, 0, 2, "", -1},
        {{"-", "-", "COM3"}, false, 6, 0, 2, "", -1},
        {{"-", "-", "COM3"}, true, 3, 0, 2, "", -1},
        {{"-", "-", "COM3"}, true, 0, 0, 2, "", -1},
        // A COM port with a phone number dials through the modem.
        {{"-", "0301234", "COM12"}, false, 0, 5, 11, "", -1},
        {{"-", "0301234", "COM12"}, true, 0, 1, 11, "", -1},
        {{"-", "0301234", "CAPI"}, false, 0, 6, 0, "", -1},
        {{"-", "0301234", "CAPI"}, true, 0, 2, 0, "", -1},
        {{"-", "-", "USB"}, true, 0, 4, 0, "", -1},
        {{"-", "192.168.1.20", "IP"}, true, 0, 3, 0, "192.168.1.20", -1},
        {{"-", "-", "IP"}, true, 0, 3, 0, "old", -1},
        {{"-", "192.168.1.20", "IPSecure"}, true, 0, 5, 0, "192.168.1.20", -1},
        // Link kinds override the type and are remembered.
        {{"-", "-", "COM1", "RS232"}, false, 5, 0, 0, "", 0},
        {{"-", "-", "-", "ZELLINK"}, false, 0, 1, 0, "", 1},
        {{"-", "-", "-", "ZELLINK"}, true, 3, 0, 0, "", 0},
        {{"-", "-", "-", "IRDA-PLON"}, false, 0, 2, 0, "", 2},
        {{"-", "-", "-", "TREVIT"}, false, 0, 3, 0, "", 3},
        {{"-", "-", "-", "TREVIT"}, true, 3, 0, 0, "", 0},
        {{"-", "-", "-", "MODEM"}, false, 0, 5, 0, "", 5},
        {{"-", "-", "-", "MODEM"}, true, 0, 1, 0, "", 1},
        {{"-", "-", "-", "SATELLITE"}, true, 3, 3, 0, "", -1},
    };
    for (const Case& c : cases) {
        TConnectionControls controls;
        controls.KomTypIndex = c.startType;
        // IPAddressText starts as "old" only in the case that expects "old", which checks that IP
        // without an address keeps the previous text.
        controls.IPAddressText = QString::fromLatin1(c.ip) == "old" ? "old" : "";
        ApplyCommandLineConnection(ParseCommandLine(c.args), c.korvo, controls);
        const std::string what = c.args.join(u'|').toStdString() + (c.korvo ? " korvo" : "");
        // ComNrIndex is the port minus one (COM3 gives 2, COM12 gives 11). ComTypIndexOld stays -1
        // unless a recognised link kind was given.
        EXPECT_EQ(controls.KomTypIndex, c.type) << what;
        EXPECT_EQ(controls.ComNrIndex, c.comIndex) << what;
        EXPECT_EQ(controls.IPAddressText, QString::fromLatin1(c.ip)) << what;
        EXPECT_EQ(controls.ComTypIndexOld, c.typeOld) << what;
    }
}
