// The bus scan against the simulated sensor bus: the quick probe, the
// address-range scan and the identification of one sensor.
#include "sensortool/model/BusScan.h"

#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FakeAdapterLines.h"
#include "support/FakeSensorMainWindow.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"

namespace {
const char* const kAdapter = "ZAV SDI12 Adapter";

// Each test gets a fresh simulated sensor bus, fake adapter lines wired to it, a fake main window
// that collects progress and log text, and a scan object, on top of the English-language base
// fixture.
class BusScan : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        // An ASSERT here stops the test before any scan runs if the simulated bus could not be set
        // up.
        ASSERT_TRUE(bus_.ok());
        // Silent addresses cost three short attempts instead of three seconds.
        SensorToolClockDivisor = 10;
    }
    // The connection closes its adapter while the fake lines still exist.
    void TearDown() override
    {
        GlobalConnection.reset();
        SensorToolEnglishTest::TearDown();
    }
    // Every adapter added this way points at the one simulated bus, so whichever adapter the scan
    // opens, it talks to the same sensors.
    void AddAdapter(const QByteArray& serial, const QByteArray& description = kAdapter)
    {
        lines_.Add(serial, description, bus_.DevicePath());
    }
    // The sensor gets its address and bus side first; the optional callback can then set faults,
    // delays or other fields before the sensor is placed on the bus. An empty callback leaves the
    // defaults.
    void AddSensor(char address, SimSdi12Sensor::Side side,
                   const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        SimSdi12Sensor s;
        s.Address = address;
        s.BusSide = side;
        if (change)
            change(s);
        bus_.AddSensor(s);
    }
    // The tests compare the returned value with the number of adapters counted, not with the
    // number of sensors found.
    int Detect(bool easyUse)
    {
        scan_.EasyUseMode = easyUse;
        return scan_.DetectDevices(0, -1, QStringLiteral("A"), -1);
    }
    // Repeated identical probes collapse into one entry: three unanswered "?!" attempts with RTS
    // set read as a single "?! sdi". A probe with RTS clear is tagged " rs".
    QList<QByteArray> Probes() const
    {
        QList<QByteArray> probes;
        for (const SimSdi12Bus::Command& c : bus_.Commands())
            if (probes.isEmpty() || probes.last() != c.Bytes + (c.Rts ? " sdi" : " rs"))
                probes.append(c.Bytes + (c.Rts ? " sdi" : " rs"));
        return probes;
    }

    // bus_ is declared first, so it exists before lines_ takes its address and is destroyed after
    // it.
    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    TFakeSensorMainWindow window_;
    TBusScan scan_;
};
} // namespace

// The sensor sits on the RS-485 side, so SDI12Mode ends up false and the connection stays open
// after the quick probe.
TEST_F(BusScan, OneAdapterFindsTheSensorOnTheSecondBusWithoutTheDialog)
{
    AddAdapter("ZV0001");
    AddSensor('5', SimSdi12Sensor::Side::Rs485);
    EXPECT_EQ(Detect(true), 1);
    ASSERT_EQ(FoundDevices.size(), 1);
    EXPECT_EQ(FoundDevices[0].Address, "5");
    EXPECT_EQ(FoundDevices[0].DeviceType, "TEST01");
    EXPECT_EQ(FoundDevices[0].IdentString, "13ZAV-SENSTEST01100SN4711");
    EXPECT_TRUE(scan_.DevicesFound);
    EXPECT_FALSE(SDI12Mode);
    // SDI-12 first, unanswered; then RS-485, acknowledge and identification.
    EXPECT_EQ(Probes(), (QList<QByteArray>{"?! sdi", "?! rs", "5! rs", "5I! rs"}));
    EXPECT_TRUE(window_.ScanProgress.contains("Number of discovered devices: 1"));
    ASSERT_TRUE(GlobalConnection);
    EXPECT_FALSE(GlobalConnection->Closed);
}

// With service mode on and ScanOrderSDI12First cleared, the RS-485 side is probed first; the
// sensor still answers later on the SDI-12 side, which sets SDI12Mode.
TEST_F(BusScan, ServiceModeProbesTheChosenBusFirst)
{
    AddAdapter("ZV0001");
    AddSensor('2', SimSdi12Sensor::Side::Sdi12);
    SensorToolServiceMode = true;
    scan_.ScanOrderSDI12First = false;
    EXPECT_EQ(Detect(true), 1);
    ASSERT_EQ(FoundDevices.size(), 1);
    EXPECT_TRUE(SDI12Mode);
    EXPECT_EQ(Probes().first(), "?! rs");
}

TEST_F(BusScan, QuickScanCountsAdaptersAndProbesOnlyOneWithEasyUse)
{
    struct Case
    {
        const char* what;
        QList<QPair<QByteArray, QByteArray>> adapters;
        bool easyUse;
        int count;
    };
    // Only adapters whose description names an SDI-12 adapter are counted; the serial number does
    // not matter for the count.
    const Case cases[] = {
        {"none", {}, true, 0},
        {"two", {{"ZV0001", kAdapter}, {"ZV0002", kAdapter}}, true, 2},
        {"ZV inside the serial still counts", {{"ZV0001", kAdapter}, {"AAZV03", "USB-SDI bridge"}}, true, 2},
        {"not an SDI-12 adapter", {{"ZV0001", kAdapter}, {"ZV0009", "Some FTDI cable"}}, true, 1},
        {"easy use off", {{"ZV0001", kAdapter}}, false, 1},
    };
    // This one sensor stays on the bus for every case, so any case that probes finds it.
    AddSensor('0', SimSdi12Sensor::Side::Sdi12);
    for (const Case& c : cases) {
        // Adapters from the previous case are cleared so each case counts only its own.
        lines_.Converters.clear();
        for (const auto& [serial, description] : c.adapters)
            AddAdapter(serial, description);
        const int commandsBefore = int(bus_.Commands().size());
        EXPECT_EQ(Detect(c.easyUse), c.count) << c.what;
        // The bus is probed only when easy use is on and exactly one adapter is counted; in every
        // other case no command may reach the bus.
        const bool probed = c.count == 1 && c.easyUse;
        EXPECT_EQ(FoundDevices.size(), probed ? 1 : 0) << c.what;
        if (!probed) {
            EXPECT_EQ(bus_.Commands().size(), commandsBefore) << c.what;
        }
    }
    // Only the "none" case can produce this message.
    EXPECT_TRUE(window_.ScanProgress.contains("No USB-to-SDI-12 adapter detected!"));
}

// Listing needs both a serial that begins with ZV and an SDI-12 description: "AAZV03" fails the
// prefix, and "FT232R USB UART" fails the description.
TEST_F(BusScan, DialogListsOnlyAdaptersWhoseSerialBeginsWithZV)
{
    const TDevicesArray devices = {
        {"ZV0001", kAdapter}, {"AAZV03", kAdapter}, {"ZV0004", "Kestra link"}, {"ZV0005", "FT232R USB UART"}};
    const TDevicesArray listed = TBusScan::ListableAdapters(devices);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].SerialNumber, "ZV0001");
    EXPECT_EQ(listed[1].SerialNumber, "ZV0004");
}

// Each case builds its own bus and adapter lines, so the fixture's bus_ and lines_ play no part
// here.
TEST_F(BusScan, ProbeFindsNothingWhenTheAnswerDoesNotLeadToAnIdentification)
{
    struct Case
    {
        const char* what;
        QList<SimSdi12Sensor> sensors;
    };
    SimSdi12Sensor three, four, mute;
    three.Address = '3';
    four.Address = '4';
    mute.Address = '6';
    mute.Faults.SilentIdent = true;
    // '3' and '4' at once read as '0', where nobody answers.
    const Case cases[] = {{"two answer at once", {three, four}}, {"no identification", {mute}}};
    for (const Case& c : cases) {
        SimSdi12Bus bus;
        TFakeAdapterLines lines(&bus);
        lines.Add("ZV0001", kAdapter, bus.DevicePath());
        for (const SimSdi12Sensor& s : c.sensors)
            bus.AddSensor(s);
        // One adapter is counted even though no sensor is found.
        EXPECT_EQ(Detect(true), 1) << c.what;
        EXPECT_TRUE(FoundDevices.isEmpty()) << c.what;
        EXPECT_FALSE(scan_.DevicesFound) << c.what;
        // Both buses were tried, and the connection is left closed for the dialog.
        EXPECT_TRUE(GlobalConnection->Closed) << c.what;
        // Collects the RTS state of each run of "?!" probes. {true, false} means the SDI-12 side
        // was tried first and then the RS-485 side.
        QList<bool> sides;
        for (const SimSdi12Bus::Command& cmd : bus.Commands())
            if (cmd.Bytes == "?!" && (sides.isEmpty() || sides.last() != cmd.Rts))
                sides.append(cmd.Rts);
        EXPECT_EQ(sides, (QList<bool>{true, false})) << c.what;
        // The connection is reset while the local bus and lines still exist, for the same reason
        // as in TearDown.
        GlobalConnection.reset();
    }
}

// The callback runs once per address from 3 to 7, giving 5 steps. Only '3' and the delayed '5' are
// listed: '4' is silent, '6' answers with another address, and '7' gives no identification.
TEST_F(BusScan, AddressRangeListsOnlySensorsThatIdentifyThemselves)
{
    // The slow sensor answers well within the first-byte time-out.
    SensorToolClockDivisor = 2;
    AddAdapter("ZV0001");
    AddSensor('3', SimSdi12Sensor::Side::Sdi12);
    AddSensor('4', SimSdi12Sensor::Side::Sdi12, [](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    AddSensor('5', SimSdi12Sensor::Side::Sdi12, [](SimSdi12Sensor& s) { s.Faults.DelayMs = 250; });
    AddSensor('6', SimSdi12Sensor::Side::Sdi12, [](SimSdi12Sensor& s) { s.Faults.OtherAddress = true; });
    AddSensor('7', SimSdi12Sensor::Side::Sdi12, [](SimSdi12Sensor& s) { s.Faults.SilentIdent = true; });
    SDI12Mode = true;
    // ScanAddressRange works through GlobalConnection, so that connection must exist before the
    // scan, and SDI12Mode must be set before it is created.
    GlobalConnection = CreateGlobalConnection(0, QStringLiteral("A"), -1, -1);
    int steps = 0;
    const TFoundDevicesArray found = scan_.ScanAddressRange(ScanAddresses(3, 7), QStringLiteral("ZV0001"),
                                                            [&](const TFoundDevicesRecord*) { ++steps; });
    EXPECT_EQ(steps, 5);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].Address, "3");
    EXPECT_EQ(found[1].Address, "5");
    EXPECT_TRUE(window_.Lines.contains("Device found:ZV0001"));
}

// With an empty adapter serial the scan sends nothing and only logs "No device found".
TEST_F(BusScan, OpeningWithoutACurrentAdapterFindsNothing)
{
    AddAdapter("ZV0001");
    AddSensor('3', SimSdi12Sensor::Side::Sdi12);
    GlobalConnection = CreateGlobalConnection(0, QStringLiteral("A"), -1, -1);
    EXPECT_TRUE(scan_.ScanAddressRange({"3"}, QString(), {}).isEmpty());
    EXPECT_TRUE(window_.Lines.contains("No device found"));
    EXPECT_TRUE(bus_.Commands().isEmpty());
}

TEST_F(BusScan, IdentificationGivesTheMappedModel)
{
    struct Case
    {
        QByteArray ident;
        const char* type;
        const char* identString;
    };
    const Case cases[] = {
        {"13ZAV-SENS000082100", "QT200", "13ZAV-SENS000082100"},
        {"13ZAV-SENSQM02  100", "QM2O/QMH", "13ZAV-SENSQM02  100"},
        {"13ZAV-SENSKESTRA100", "KESTRA", "13ZAV-SENSKESTRA100"},
        // Short or with control characters: kept as far as it goes.
        {"13ZAV-SENSQT", "QT", "13ZAV-SENSQT"},
        {"13ZAV", "", "13ZAV"},
        {QByteArray("13ZAV-SENS\x01\x02"
                    "AB",
                    14),
         "\x01\x02"
         "AB",
         "13ZAV-SENS\x01\x02"
         "AB"},
    };
    AddAdapter("ZV0001");
    SDI12Mode = true;
    AddSensor('8', SimSdi12Sensor::Side::Sdi12);
    // A local handler with its USB serial set lets IdentifySensor reach adapter ZV0001 without any
    // scan.
    TGlobalConnectionHandler c(0, QStringLiteral("A"), -1, -1);
    c.SetUSBSerialNumber(QStringLiteral("ZV0001"));
    for (const Case& k : cases) {
        // Only the identification reply of sensor '8' changes between cases.
        bus_.ChangeSensor('8', [&](SimSdi12Sensor& s) { s.Ident = k.ident; });
        QString ident, model;
        ASSERT_TRUE(IdentifySensor(c, QStringLiteral("8"), ident, model)) << k.type;
        const TFoundDevicesRecord r = FoundDeviceRecord(ident, model, QStringLiteral("8"));
        EXPECT_EQ(r.DeviceType, QString::fromLatin1(k.type));
        EXPECT_EQ(r.IdentString, QString::fromLatin1(k.identString));
    }
}

// There are 62 scan addresses. Bounds given in reverse order still give the whole list in list
// order: 61 down to 0 yields "0" first and "z" last. Digits are followed by upper-case letters, so
// 9 to 11 gives "9", "A", "B".
TEST(BusScanAddresses, RangeRunsInListOrderEitherWay)
{
    EXPECT_EQ(ScanAddressItems().size(), 62);
    EXPECT_EQ(ScanAddresses(61, 0).size(), 62);
    EXPECT_EQ(ScanAddresses(61, 0).first(), "0");
    EXPECT_EQ(ScanAddresses(61, 0).last(), "z");
    EXPECT_EQ(ScanAddresses(9, 11), (QStringList{"9", "A", "B"}));
    EXPECT_EQ(ScanAddresses(4, 4), (QStringList{"4"}));
}

// The check is case-sensitive and matches substrings: "xUSB-SDIx" passes, while "sdi12" and
// "kestra" fail.
TEST(BusScanAdapters, DescriptionNamesAnSdi12Adapter)
{
    for (const char* yes : {"ZAV SDI12", "Kestra", "xUSB-SDIx", "SDI-12 link"})
        EXPECT_TRUE(IsSDIAdapter(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"sdi12", "kestra", "FT232R", ""})
        EXPECT_FALSE(IsSDIAdapter(QString::fromLatin1(no))) << no;
}
