// The station and channel pages: what DispParams shows and what
// ReDispParams takes back, normalised.
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/EngineeringUnits.h"
#include "config/FrameKanal.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the station group box for each test and publishes it through the global SystemGroupBox,
// where each TSystemFunc made afterwards finds it as its page, as FamilyDefaultsAndTabs checks.
// TearDown clears that global and SystemPageHost, so no later test reaches a box or host that has
// been destroyed.
class StationPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box = std::make_unique<QGroupBox>();
        box->setObjectName("GrpBoxSystem");
        BuildSystemGroupBox(box.get());
        SystemGroupBox = box.get();
    }
    void TearDown() override
    {
        SystemGroupBox = nullptr;
        SystemPageHost = nullptr;
    }
    // Finds a child control of the box by type and object name; the result is null when nothing
    // matches, so a renamed control makes the calling test dereference null.
    template <class T> T* ctl(const char* name) { return box->findChild<T*>(name); }
    std::unique_ptr<QGroupBox> box;
};

TEST_F(StationPageTest, TimeZoneItems)
{
    ASSERT_EQ(SystemUTCList().size(), 40);
    // Offsets are minutes and items are signed hours and minutes: -570 is -09:30 and 765 is
    // +12:45, while zero is written with a blank in place of the sign.
    const struct
    {
        int lag;
        const char* item;
    } cases[] = {{-570, "-09:30"}, {0, " 00:00"},   {345, "+05:45"},
                 {-720, "-12:00"}, {840, "+14:00"}, {765, "+12:45"}};
    TSystemFunc f;
    auto* utc = ctl<QComboBox>("CmbBoxSysUTC");
    for (const auto& c : cases) {
        f.UTCLag = c.lag;
        f.DispParams();
        EXPECT_EQ(utc->currentText(), c.item) << c.lag;
        // A value that differs from every case, so the checks below hold only if ReDispParams
        // takes the offset from the combo box; it must copy it into the global StationUTCLag too.
        f.UTCLag = 1;
        f.ReDispParams();
        EXPECT_EQ(f.UTCLag, c.lag) << c.item;
        EXPECT_EQ(StationUTCLag, c.lag) << c.item;
    }
    // An offset from a file that is not in the list: no selection, and the
    // station keeps its offset.
    f.UTCLag = 17;
    f.DispParams();
    EXPECT_EQ(utc->currentIndex(), -1);
    f.ReDispParams();
    EXPECT_EQ(f.UTCLag, 17);
}

TEST_F(StationPageTest, EnteredValuesAreNormalised)
{
    // Family 02800 gives the station the type text Korvo 1000 that opens the tree caption expected
    // below.
    SetFamilyFlagsFromSelDeviceNo("02800");
    const struct
    {
        const char* nr;
        const char* lon;
        const char* lat;
        const char* expectNr;
        double expectLon, expectLat;
        const char* shownLon;
        const char* shownLat;
    } cases[] = {
        {"abc", "200", "-95", "0000000ABC", 180.0, -90.0, "180.0", "-90.0"},
        {"0000000000", "-180.5", "90.1", "0000000001", -180.0, 90.0, "-180.0", "90.0"},
        {"12", "8,123456", "47.5", "0000000012", 8.123456, 47.5, "8.12346", "47.5"},
        // Text that is no number, or an emptied edit, clears the position.
        {"x y", "east", "", "00000000XY", 0.0, 0.0, "0.0", "0.0"},
    };
    TTreeNodes tree;
    // ReDispParams rewrites the text of the current tree node, so the test provides one whose text
    // old must be replaced by the caption.
    CurrentFuncNode = tree.Add(nullptr, "old");
    for (const auto& c : cases) {
        TSystemFunc f;
        f.DispParams();
        ctl<QLineEdit>("EditSysNr")->setText(c.nr);
        ctl<QLineEdit>("EditSysLongitude")->setText(c.lon);
        ctl<QLineEdit>("EditSysLatitude")->setText(c.lat);
        // Blanks at both ends and the characters :, <, > and * are dropped, which leaves Weir 1 in
        // every case.
        ctl<QLineEdit>("EditSysName")->setText("  Weir: <1>*  ");
        f.ReDispParams();
        // The number is upper-cased, loses its blanks and is padded with zeros on the left to ten
        // characters, so x y becomes 00000000XY, and an all-zero number becomes 0000000001; the
        // edit is rewritten with the result.
        EXPECT_EQ(f.Nr, c.expectNr) << c.nr;
        EXPECT_EQ(ctl<QLineEdit>("EditSysNr")->text(), c.expectNr) << c.nr;
        // Longitude is clamped to -180..180 and latitude to -90..90, and a comma counts as a
        // decimal point; the edit shows the value shortened (8.123456 as 8.12346) while the field
        // keeps all digits, and whole values show with .0.
        EXPECT_DOUBLE_EQ(f.Longitude, c.expectLon) << c.lon;
        EXPECT_DOUBLE_EQ(f.Latitude, c.expectLat) << c.lat;
        EXPECT_EQ(ctl<QLineEdit>("EditSysLongitude")->text(), c.shownLon);
        EXPECT_EQ(ctl<QLineEdit>("EditSysLatitude")->text(), c.shownLat);
        EXPECT_EQ(f.Name, "Weir 1");
        EXPECT_EQ(CurrentFuncNode->Text(), "Korvo 1000: " + QByteArray(c.expectNr) + " / Weir 1");
    }
}

// Constructing a TSystemFunc takes its type text and default name from the family flags and sets
// StationUTCLag to 0, which the 99 set just before proves. Only 02800 and 02801 show tab 1, and
// every case opens on tab 0; 0252 behaves like 025, while 0271 differs from 027.
TEST_F(StationPageTest, FamilyDefaultsAndTabs)
{
    const struct
    {
        const char* family;
        const char* typText;
        const char* name;
        bool ip;
    } cases[] = {
        {"025", "Brixomat", "BRIXOMAT_1", false},     {"0252", "Brixomat", "BRIXOMAT_1", false},
        {"027", "Zelvane", "ZELVANE_1", false},       {"0271", "Ruv", "Ruv_1", false},
        {"02800", "Korvo 1000", "Korvo1000_1", true}, {"02801", "Korvo 500", "Korvo500_1", true},
    };
    auto* pages = ctl<QTabWidget>("PageControlSystem");
    for (const auto& c : cases) {
        // Each case starts from a reset program state, so the flags of the previous family do not
        // carry over.
        ResetProgramState();
        SetFamilyFlagsFromSelDeviceNo(c.family);
        StationUTCLag = 99;
        TSystemFunc f;
        EXPECT_EQ(StationUTCLag, 0);
        EXPECT_EQ(f.TypText, c.typText);
        EXPECT_EQ(f.Name, c.name);
        EXPECT_EQ(f.GrpBox, box.get());
        f.DispParams();
        EXPECT_EQ(pages->isTabVisible(1), c.ip) << c.family;
        EXPECT_EQ(pages->currentIndex(), 0);
        // The box shows every control of the tabs the family has, and on
        // the other families ends after the version line.
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
                continue;
            for (QWidget* w : pages->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden())
                    continue;
                // Maps the control's lower edge into box coordinates; it must lie inside the box,
                // so the box height has to follow the tabs shown.
                const int bottom = w->mapTo(box.get(), QPoint(0, w->height())).y();
                EXPECT_LE(bottom, box->height()) << c.family << " " << w->objectName().toStdString();
            }
        }
        if (!c.ip) {
            auto* version = ctl<QLabel>("LblSysVersionWert");
            // On families without tab 1, the space left below the version label must stay under 60
            // pixels.
            EXPECT_LT(box->height() - version->mapTo(box.get(), QPoint(0, version->height())).y(), 60)
                << c.family;
        }
    }
}

// Page host for these tests: the customer mode can be set and the station ID is fixed. The channel
// list given to BuildZMLxchIDTree is kept, so RebuildZMLxchIDTree hands the same text back and the
// test can read what the page passed.
class FakeHost : public TSystemPageHost
{
public:
    int customerMode = 0;
    QByteArray kept;
    int CustomerMode() const override { return customerMode; }
    QByteArray Jx3netStationID() const override { return "ST1"; }
    void BuildZMLxchIDTree(const QByteArray& channels) override { kept = channels; }
    void RebuildZMLxchIDTree(QByteArray& channels) override { channels = kept; }
};

TEST_F(StationPageTest, CommunicationSettings)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    FakeHost host;
    SystemPageHost = &host;
    // Two names separated by CRLF; the combo box puts --- in front of them, hence three items with
    // --- at index 0.
    IPTransmissionNames = "Net A\r\nNet B\r\n";
    TSystemFunc f;
    // Lower case on purpose: it still selects Net B at index 2, and ReDispParams stores the list's
    // spelling with instance number 2.
    f.MirroringTransmissionName = "net b";
    f.MirroringTransmissionType = 1;
    // Three identifiers, each ended by CR, with the second one empty; each goes into its own edit,
    // so the third edit shows u3.
    f.UUIDStr = "u1\r\ru3\r";
    // A non-empty channel list turns the exchange identifiers on: the global flag is set, the box
    // is ticked and the list is handed to the host.
    f.ZMLxchIDChannels = "0001\r0\rQ\r";
    f.DispParams();
    auto* names = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionName");
    EXPECT_EQ(names->count(), 3);
    EXPECT_EQ(names->currentIndex(), 2);
    EXPECT_FALSE(ctl<QComboBox>("CmbBoxSystemMirroringTransmissionType")->isEnabled());
    EXPECT_FALSE(ctl<QLineEdit>("EditSysNr")->isEnabled());
    EXPECT_EQ(ctl<QLineEdit>("EditSystemUUID3")->text(), "u3");
    EXPECT_TRUE(ZMLExchangeIDsActive);
    EXPECT_TRUE(ctl<QCheckBox>("ChkBoxSysZAVML")->isChecked());
    EXPECT_EQ(host.kept, "0001\r0\rQ\r");

    // Each entry is normalised on read-back: the code ' ab-1 ' is trimmed and upper-cased to AB-1,
    // and the slash and blank vanish from the identifier (Dev1{x}). ' u2 ' fills the empty middle
    // identifier as u2, and the address 12 is padded to 0012.
    ctl<QLineEdit>("PasswordEdit")->setText(" ab-1 ");
    ctl<QLineEdit>("EditSysZMLxchID")->setText("Dev/1 {x}");
    ctl<QLineEdit>("EditSystemUUID2")->setText(" u2 ");
    ctl<QLineEdit>("MaskEditSystemGeraetAdresse")->setText("12");
    f.ReDispParams();
    EXPECT_EQ(f.BedienCodeKX1k, "AB-1");
    EXPECT_EQ(f.ZMLxchIDSystem, "Dev1{x}");
    EXPECT_EQ(f.UUIDStr, "u1\ru2\ru3\r");
    EXPECT_EQ(f.GeraetAdresseKX1k, "0012");
    EXPECT_EQ(f.MirroringTransmissionInstanzNr, 2);
    EXPECT_EQ(f.MirroringTransmissionName, "Net B");
    // The channel identifiers come back equal to the text the host kept from DispParams.
    EXPECT_EQ(f.ZMLxchIDChannels, "0001\r0\rQ\r");

    // A name no longer in the list selects "---"; unticking the exchange
    // identifiers empties both.
    f.MirroringTransmissionName = "gone";
    f.DispParams();
    EXPECT_EQ(names->currentIndex(), 0);
    ctl<QCheckBox>("ChkBoxSysZAVML")->setChecked(false);
    f.ReDispParams();
    EXPECT_TRUE(f.ZMLxchIDSystem.isEmpty());
    EXPECT_TRUE(f.ZMLxchIDChannels.isEmpty());
    EXPECT_FALSE(ZMLExchangeIDsActive);

    // Customer mode 1 shows the three flags instead of the identifiers.
    host.customerMode = 1;
    f.DispParams();
    EXPECT_FALSE(ctl<QLineEdit>("EditSystemUUID1")->isVisibleTo(box.get()));
    EXPECT_FALSE(ctl<QCheckBox>("ChkBoxSystemMeasErrorEventLog")->isHidden());
    // In customer mode 1 the event-log box sits one 25-pixel row below the send-after-change box.
    EXPECT_EQ(ctl<QCheckBox>("ChkBoxSystemMeasErrorEventLog")->y(),
              ctl<QCheckBox>("ChkBoxSystemSendDataAfterConfigChange")->y() + 25);
}

// The first customer's flags are hidden for everyone else: showing the
// page and leaving it keeps them; where shown, an edit is taken.
TEST_F(StationPageTest, HiddenFlagsKeepTheirValues)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    FakeHost host;
    SystemPageHost = &host;
    TSystemFunc f;
    f.SendDataAfterConfigChange = 1;
    f.MeasErrorEventLog = 1;
    f.LimitSettingsInXMLData = 1;
    f.DispParams();
    f.ReDispParams();
    EXPECT_EQ(f.SendDataAfterConfigChange, 1);
    EXPECT_EQ(f.MeasErrorEventLog, 1);
    EXPECT_EQ(f.LimitSettingsInXMLData, 1);

    host.customerMode = 1;
    f.DispParams();
    EXPECT_TRUE(ctl<QCheckBox>("ChkBoxSystemMeasErrorEventLog")->isChecked());
    // Only the box the user changed goes back as 0; SendDataAfterConfigChange, shown but
    // untouched, stays 1.
    ctl<QCheckBox>("ChkBoxSystemMeasErrorEventLog")->setChecked(false);
    f.ReDispParams();
    EXPECT_EQ(f.MeasErrorEventLog, 0);
    EXPECT_EQ(f.SendDataAfterConfigChange, 1);
}

TEST_F(StationPageTest, PageHandlers)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    ServiceMode = true;
    TSystemFunc f;
    // The handlers act on the global CurrentFuncObj, so it points at f for the rest of the test.
    CurrentFuncObj = &f;
    f.DispParams();
    auto* pw = ctl<QLineEdit>("PasswordEdit");
    pw->setText("ab-12");
    // The handler rewrites the edit at once in upper case and without the hyphen, so ab-12 becomes
    // AB12; ReDispParams, by contrast, kept the hyphen of ' ab-1 '.
    SystemPage().PasswordEditChange(pw);
    EXPECT_EQ(pw->text(), "AB12");

    auto* up = box->findChild<QToolButton*>("SpinButtonSystemModemThresholdUp");
    auto* down = box->findChild<QToolButton*>("SpinButtonSystemModemThresholdDown");
    // Each click moves the threshold by 0.1 V. Up works only while the value is below 28 (27.95
    // becomes 28.05, 28.0 stays), and down only while it is above 5 (5.1 becomes 5.0, 4.0 stays);
    // the label shows one decimal and V.
    const struct
    {
        float start;
        bool up;
        float expect;
    } cases[] = {{10.5f, true, 10.6f}, {28.0f, true, 28.0f}, {27.95f, true, 28.05f},
                 {5.0f, false, 5.0f},  {5.1f, false, 5.0f},  {4.0f, false, 4.0f}};
    for (const auto& c : cases) {
        f.ModemThreshold = c.start;
        (c.up ? up : down)->click();
        EXPECT_FLOAT_EQ(f.ModemThreshold, c.expect) << c.start;
        EXPECT_EQ(ctl<QLabel>("LblSystemModemThresholdValue")->text(),
                  QString::number(double(f.ModemThreshold), 'f', 1) + " V");
    }

    auto* zavml = ctl<QCheckBox>("ChkBoxSysZAVML");
    auto* pages = ctl<QTabWidget>("PageControlSystem");
    // Each click flips the exchange identifiers, and both the global flag and the visibility of
    // tab 2 follow the box.
    zavml->click();
    EXPECT_TRUE(ZMLExchangeIDsActive);
    EXPECT_TRUE(pages->isTabVisible(2));
    zavml->click();
    EXPECT_FALSE(ZMLExchangeIDsActive);
    EXPECT_FALSE(pages->isTabVisible(2));
}

TEST_F(StationPageTest, PrintoutAndStationDescription)
{
    TSystemFunc f;
    f.Nr = "0000000012";
    f.Name = "Weir";
    f.UTCLag = 60;
    f.DSTActive = 1;
    f.Longitude = 8.5;
    f.Latitude = 47.123456;
    f.ZMLxchIDSystem = "DEV";
    f.ZMLxchIDChannels = "0001\r0\rQ\r";
    // The plain printout pads each label with blanks to 50 columns and ends each line with CRLF.
    // An offset of 60 minutes prints as UTC/GMT +01:00, and coordinates and exchange identifiers
    // are not printed.
    const QByteArray printed = QByteArray("Brixomat: ").leftJustified(50, ' ') + "\r\n" +             //
                               QByteArray("    Number: ").leftJustified(50, ' ') + "0000000012\r\n" + //
                               QByteArray("    Name: ").leftJustified(50, ' ') + "Weir\r\n" +         //
                               QByteArray("    Timezone: ").leftJustified(50, ' ') + "UTC/GMT +01:00\r\n" +
                               QByteArray("    Activate European DST: ").leftJustified(50, ' ') + "Yes\r\n";
    EXPECT_EQ(f.XMLPrintParams({}).toStdString(), printed.toStdString());

    // In XML print mode the same call writes station description elements instead, each line
    // starting with a blank.
    XMLPrintMode = true;
    TPrintContext pc;
    // Filled beforehand to show that PassPrintContext overwrites the channel identifiers; on this
    // family they end up empty although f has some.
    pc.XMLExchangeIDChannels = "left over";
    EXPECT_EQ(f.XMLPrintParams(pc), " <DEVICETYPE>ZAV BRIXOMAT</DEVICETYPE>\r\n"
                                    " <STATIONID>0000000012</STATIONID>\r\n"
                                    " <STATIONNAME>Weir</STATIONNAME>\r\n"
                                    " <STATIONUTC>+01:00</STATIONUTC>\r\n");
    f.PassPrintContext(pc);
    EXPECT_TRUE(pc.XMLExchangeIDChannels.isEmpty());

    // On family 02801 the description adds the coordinates, with 47.123456 written as 47.12346,
    // and the station exchange identifier; PassPrintContext then copies f's channel identifiers
    // into the context.
    SetFamilyFlagsFromSelDeviceNo("02801");
    f.TypText = "Korvo 500";
    EXPECT_EQ(f.XMLPrintParams({}), " <DEVICETYPE>ZAV Korvo 500</DEVICETYPE>\r\n"
                                    " <STATIONID>0000000012</STATIONID>\r\n"
                                    " <STATIONNAME>Weir</STATIONNAME>\r\n"
                                    " <STATIONUTC>+01:00</STATIONUTC>\r\n"
                                    " <COORDINATEX>8.5</COORDINATEX>\r\n"
                                    " <COORDINATEY>47.12346</COORDINATEY>\r\n"
                                    " <STATIONEXCHANGEID>DEV</STATIONEXCHANGEID>\r\n");
    f.PassPrintContext(pc);
    EXPECT_EQ(pc.XMLExchangeIDChannels, "0001\r0\rQ\r");
    // One coordinate of zero writes neither.
    f.Latitude = 0;
    EXPECT_FALSE(f.XMLPrintParams({}).contains("COORDINATE"));
}

// A channel block with its own frame, made the current block and the current tree node. TearDown
// unhooks the frame from f because the fixture's members destroy the frame before f.
class ChannelPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = tree.Add(nullptr, "old");
        CurrentFuncNode = node;
        CurrentFuncObj = &f;
        frame = std::make_unique<TFrameKanal>();
        f.Frame = frame.get();
    }
    void TearDown() override { f.Frame = nullptr; }
    // Copies the two unit files from the test data into the temporary directory and loads them
    // from there; afterwards both SubclassList and EUnitList must be set.
    void loadUnits()
    {
        for (const char* name : {"subclasses.properties", "eunits.xml"}) {
            QFile in(QString(TAVIK_TEST_DATA_DIR) + "/eunits/" + name);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            ASSERT_TRUE(dir.write(name, in.readAll()));
        }
        LoadEngineeringUnits(dir.path());
        ASSERT_TRUE(SubclassList && EUnitList);
    }
    TTreeNodes tree;
    TTreeNode* node = nullptr;
    TKanalFunc f;
    std::unique_ptr<TFrameKanal> frame;
    TestTempDir dir;
};

TEST_F(ChannelPageTest, NumberNameAndCaption)
{
    const struct
    {
        const char* nr;
        const char* name;
        const char* unit;
        const char* expectNr;
        const char* expectName;
        const char* caption;
    } cases[] = {
        {"7", "Level", "m", "0007", "Level", "Channel: 0007 / Level  [m]"},
        {"0000", " Q\t*? ", "", "0001", "Q", "Channel: 0001 / Q"},
        {"a-_(", "A|B", " cm ", "A-_(", "AB", "Channel: A-_( / AB  [cm]"},
        {"12345", "N", "", "1234", "N", "Channel: 1234 / N"},
    };
    // The number is upper-cased and padded with zeros or cut to four characters (7 gives 0007,
    // 12345 gives 1234), an all-zero number becomes 0001, and the characters -, _ and ( stay. The
    // name is trimmed and loses tab, *, ? and |. The caption adds the trimmed unit in brackets
    // after two blanks, or nothing when the unit is empty.
    for (const auto& c : cases) {
        f.DispParams();
        frame->EditKanalNr->setText(c.nr);
        frame->EditKanalName->setText(c.name);
        frame->EditKanalDimension->setText(c.unit);
        f.ReDispParams();
        EXPECT_EQ(f.Nr, c.expectNr) << c.nr;
        EXPECT_EQ(frame->EditKanalNr->text(), c.expectNr) << c.nr;
        EXPECT_EQ(f.Name, c.expectName) << c.name;
        EXPECT_EQ(node->Text(), c.caption);
    }
    // A quick caption refresh reads nothing from the page.
    frame->EditKanalNr->setText("9");
    // The 9 typed above is ignored, so Nr keeps 1234 from the last case; the flag is cleared right
    // after so later calls read the page again.
    TreeQuickReDisp = true;
    f.ReDispParams();
    TreeQuickReDisp = false;
    EXPECT_EQ(f.Nr, "1234");
}

TEST_F(ChannelPageTest, TelemetryOnlyOnKorvo)
{
    // With the telemetry box hidden, the group box is 120 pixels high, and ReDispParams empties
    // the telemetry string while the UUID text stays as it was.
    f.TreskonStr = "1$0$LEVEL$m$1";
    f.UUIDStr = "a\r";
    f.DispParams();
    EXPECT_FALSE(frame->ChkBoxTreskonAktiv->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->GrpBoxKanal->height(), 120);
    f.ReDispParams();
    EXPECT_TRUE(f.TreskonStr.isEmpty());
    EXPECT_EQ(f.UUIDStr, "a\r");
}

TEST_F(ChannelPageTest, TelemetrySettings)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    loadUnits();
    // Fields separated by $: scale max, scale min, output type, unit name and unit id. Unit id 5
    // selects the unit item, and the blank before l/s is gone once the string is written back.
    f.TreskonStr = "10$-1$FLOW$ l/s$5";
    f.UUIDStr = "a\rb\r";
    f.DispParams();
    EXPECT_TRUE(frame->ChkBoxTreskonAktiv->isChecked());
    EXPECT_TRUE(frame->PanelTreskon->isVisibleTo(frame.get()));
    EXPECT_EQ(frame->GrpBoxKanal->height(), 335);
    EXPECT_EQ(frame->CmbBoxTreskonOutputType->currentText(), "FLOW");
    EXPECT_EQ(frame->CmbBoxTreskonOutputUnit->currentData().toInt(), 5);
    // The two UUIDs fill the first two of the three edits, and the third stays empty.
    EXPECT_EQ(frame->EditKanalUUID[1]->text(), "b");
    EXPECT_EQ(frame->EditKanalUUID[2]->text(), "");

    // The user picks another output type: the unit selected so far stays.
    frame->CmbBoxTreskonOutputType->setCurrentText("LEVEL");
    frame->CmbBoxTreskonOutputTypeChange(frame->CmbBoxTreskonOutputType);
    EXPECT_EQ(frame->CmbBoxTreskonOutputUnit->currentData().toInt(), 5);
    EXPECT_EQ(frame->CmbBoxTreskonOutputUnit->itemText(1), "m");

    // The scale edits are read leniently: ' 1,5 m' becomes 1.5, with the comma as the decimal
    // point and the trailing unit dropped.
    frame->EditTreskonScaleMax->setText(" 1,5 m");
    frame->EditTreskonScaleMin->setText("-0.5");
    f.ReDispParams();
    EXPECT_EQ(f.TreskonStr, "1.5$-0.5$LEVEL$l/s$5");
    // The UUID text is rebuilt from all three edits, each ended by CR, so the empty third edit
    // adds a final CR.
    EXPECT_EQ(f.UUIDStr, "a\rb\r\r");
    // No unit selected: the unit part ends with $0.
    frame->CmbBoxTreskonOutputUnit->setCurrentIndex(-1);
    f.ReDispParams();
    EXPECT_EQ(f.TreskonStr, "1.5$-0.5$LEVEL$$0");
    frame->ChkBoxTreskonAktiv->setChecked(false);
    f.ReDispParams();
    EXPECT_TRUE(f.TreskonStr.isEmpty());
}

TEST_F(ChannelPageTest, TelemetryWithoutUnitLists)
{
    // This test loads no unit files. On family 02801 the unit box is editable and shows the stored
    // name with its id in brackets, the activation box is disabled, and ReDispParams returns the
    // stored string unchanged.
    SetFamilyFlagsFromSelDeviceNo("02801");
    f.TreskonStr = "10$-1$FLOW$l/s$5";
    f.DispParams();
    EXPECT_TRUE(frame->CmbBoxTreskonOutputUnit->isEditable());
    EXPECT_EQ(frame->CmbBoxTreskonOutputUnit->currentText(), "l/s (5)");
    EXPECT_FALSE(frame->ChkBoxTreskonAktiv->isEnabled());
    f.ReDispParams();
    EXPECT_EQ(f.TreskonStr, "10$-1$FLOW$l/s$5");

    // A second channel with its own frame and no telemetry string shows no activation box and a
    // group box 210 pixels high. Its frame is unhooked before the end because frame2 is destroyed
    // before plain.
    TKanalFunc plain;
    auto frame2 = std::make_unique<TFrameKanal>();
    plain.Frame = frame2.get();
    plain.DispParams();
    EXPECT_FALSE(frame2->ChkBoxTreskonAktiv->isVisibleTo(frame2.get()));
    EXPECT_EQ(frame2->GrpBoxKanal->height(), 210);
    plain.Frame = nullptr;
}

TEST_F(ChannelPageTest, StationDescription)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    f.Nr = "0002";
    f.Name = "Q";
    f.Dimension = "m3/s";
    f.TreskonStr = "10$-1$FLOW$l/s$5";
    XMLPrintMode = true;
    TPrintContext ids;
    // The identifiers are triples of channel number, kind and identifier, each part ended by CR.
    // Only the triples for 0002 appear in the output: kind 0 as STORAGE and kind 2 as OBSERVER,
    // while the kind 9 entry and the unfinished last triple produce nothing.
    ids.XMLExchangeIDChannels = "0001\r0\rX\r0002\r0\rS\r0002\r2\rO\r0002\r9\rZ\r0002\r1";
    // Decimal places come out as 2 without being set, the axis label repeats the name, and the
    // last four elements come from the telemetry string's fields.
    EXPECT_EQ(f.XMLPrintParams(ids), " <SENSORID>0002</SENSORID>\r\n"
                                     " <SENSORNAME>Q</SENSORNAME>\r\n"
                                     " <UNIT>m3/s</UNIT>\r\n"
                                     " <RIGHTDIGITS>2</RIGHTDIGITS>\r\n"
                                     " <AXISLABEL>Q</AXISLABEL>\r\n"
                                     " <EXCHANGEID type=\"STORAGE\">S</EXCHANGEID>\r\n"
                                     " <EXCHANGEID type=\"OBSERVER\">O</EXCHANGEID>\r\n"
                                     " <YMAX>10</YMAX>\r\n"
                                     " <YMIN>-1</YMIN>\r\n"
                                     " <OUTPUTTYPE>FLOW</OUTPUTTYPE>\r\n"
                                     " <OUTPUTUNITID>5</OUTPUTUNITID>\r\n");
    const struct
    {
        QByteArrayList transmitted;
        int interval;
    } cases[] = {{{}, 0}, {{"0000"}, -1}, {{"0001", "0002"}, -1}, {{"0001"}, 0}, {{"0000", "0001"}, 0}};
    for (const auto& c : cases) {
        XMLTransmittedChannels = c.transmitted;
        TPrintContext pc;
        pc.XMLStoreInterval = 5;
        f.PassPrintContext(pc);
        EXPECT_EQ(pc.XMLStoreInterval, c.interval) << c.transmitted.join(',').constData();
    }
    XMLPrintMode = false;
    // The plain printout pads labels to 50 columns like the station's and prints the decimal
    // places as well.
    EXPECT_EQ(f.XMLPrintParams({}).toStdString(),
              (QByteArray("Channel: ").leftJustified(50, ' ') + "\r\n" +
               QByteArray("    Number: ").leftJustified(50, ' ') + "0002\r\n" +
               QByteArray("    Name: ").leftJustified(50, ' ') + "Q\r\n" +
               QByteArray("    Unit: ").leftJustified(50, ' ') + "m3/s\r\n" +
               QByteArray("    Decimal places: ").leftJustified(50, ' ') + "2\r\n")
                  .toStdString());
}

TEST_F(ChannelPageTest, CloneCopiesTheChannelsFields)
{
    f.Nr = "0009";
    f.Name = "N";
    f.Dimension = "m";
    f.Wertbreite = 12;
    f.Nachkommas = 4;
    f.UUIDStr = "u\r";
    f.TreskonStr = "t";
    // Clone leaves the copy in CloneObj; the test takes ownership of it and checks its class, type
    // number 16 and frame class along with the copied fields.
    f.Clone();
    std::unique_ptr<TFuncObj> c = std::move(f.CloneObj);
    auto* k = dynamic_cast<TKanalFunc*>(c.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->TypNr, 16);
    EXPECT_EQ(k->FrameClass, &FrameKanalClass);
    EXPECT_EQ(k->Nr, "0009");
    EXPECT_EQ(k->Name, "N");
    EXPECT_EQ(k->Dimension, "m");
    EXPECT_EQ(k->Wertbreite, 12);
    EXPECT_EQ(k->Nachkommas, 4);
    EXPECT_EQ(k->UUIDStr, "u\r");
    EXPECT_EQ(k->TreskonStr, "t");
}

} // namespace
